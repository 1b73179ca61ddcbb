#include "law/road.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "facts/record_text.h"
#include "law/questions.h"
#include "platform/memory_runtime.h"
#include "support/examples.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

// Notes the header of every menu and line input put (window 81).
class NotingRuntime : public MemoryRuntime {
 public:
  void open_window(int number, int screen_attr, int frame_attr, std::string_view title, int row,
                   int col, int height, int width) override {
    if (number == 81) titles.emplace_back(title);
    MemoryRuntime::open_window(number, screen_attr, frame_attr, title, row, col, height, width);
  }
  std::vector<std::string> titles;
};

FactBase load(const std::string& text) {
  ParseError error;
  FactBase facts;
  std::optional<std::vector<Record>> records = parse_records(text, &error);
  EXPECT_TRUE(records.has_value());
  if (records) {
    for (Record& record : *records) facts.add_end(std::move(record));
  }
  return facts;
}

// The header a question's window shows (the years line input has none).
std::string header_of(const RoadQuestion& q) {
  if (q.kind == RoadQuestion::Kind::years) return "";
  return std::string(lookup_question_any_kind(q.finding)->text);
}

// Walked over the fact file a run wrote, the road has the questions that run
// put, in the order it put them, and the paragraphs it attached.
TEST(Road, HasTheQuestionsARunPutInTheirOrderAndItsParagraphs) {
  const std::string f10(kb::f10);
  struct Case {
    std::string example;
    std::string keys;
  };
  std::vector<Case> cases;
  for (const char* example :
       {"typical-road", "survivor-204", "rebuttal-410", "xray-conflict", "named-employer"}) {
    cases.push_back({example, example_file(example, "answers.keys")});
  }
  // The X-ray question left open (Esc), then the road through Part 410.
  cases.push_back({"xray-conflict", std::string(kb::enter) + f10 + std::string(kb::esc) + "n" +
                                        f10 + "n" + f10 + "n" + f10 + f10});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example + " " + c.keys);
    NotingRuntime rt;
    rt.memory_files().put("blcase.kvi", example_file(c.example, "blcase.kvi"));
    rt.push_keys(c.keys);
    ASSERT_EQ(run_kovi(rt, false).status, 0);
    std::string fact_file;
    for (const auto& [name, content] : rt.memory_files().all()) {
      if (name.ends_with("F.KVI")) fact_file = content;
    }
    const FactBase facts = load(fact_file);
    const std::optional<Road> road = walk_road(facts);
    ASSERT_TRUE(road);
    std::vector<std::string> headers;
    for (const RoadQuestion& q : road->questions) headers.push_back(header_of(q));
    EXPECT_EQ(headers, rt.titles);
    // Every paragraph the run attached is on the road.
    for (const Record& r : facts.records(Kind::logtext)) {
      EXPECT_TRUE(road->paragraphs.count(std::string(r.at(0)))) << r.at(0);
    }
  }
}

TEST(Road, MarksTheQuestionLeftOpenAndWhatIsAnswered) {
  const std::string f10(kb::f10);
  NotingRuntime rt;
  rt.memory_files().put("blcase.kvi", example_file("xray-conflict", "blcase.kvi"));
  rt.push_keys(std::string(kb::enter) + f10 + std::string(kb::esc) + "n" + f10 + "n" + f10 + "n" +
               f10 + f10);
  ASSERT_EQ(run_kovi(rt, false).status, 0);
  const std::optional<Road> road = walk_road(load(rt.memory_files().get("86-0952F.KVI")));
  ASSERT_TRUE(road);
  ASSERT_GE(road->questions.size(), 2u);
  EXPECT_EQ(road->questions[0].kind, RoadQuestion::Kind::years);
  EXPECT_TRUE(road->questions[0].answered);
  EXPECT_EQ(road->questions[1].finding, "x_ray_evidence_judge");
  EXPECT_FALSE(road->questions[1].answered);
  for (std::size_t i = 2; i < road->questions.size(); ++i) EXPECT_TRUE(road->questions[i].answered);
  // The paragraphs offered start from the stock text.
  EXPECT_EQ(road->offered.at("x_ray_conflict").text.substr(0, 30),
            "\tThere is conflict between dif");
}

TEST(Road, NoneWithoutAConsultation) {
  FactBase facts;
  facts.add_end(make_fact({"case_number", "86-ABC-123"}));
  EXPECT_FALSE(walk_road(facts));
  facts.add_end(make_fact({"claimant", "JANE"}));
  facts.add_end(make_fact({"date_claim_filed", "060580  "}));
  EXPECT_FALSE(walk_road(facts));
}

}  // namespace
}  // namespace kovi
