// The judge seam: the consultation run out of sight over the fact file of a
// run, its answers coming from the kept answers and nobody to hand a
// question over to, puts the questions that run put, in its order, attaches
// its paragraphs and leaves the fact base exactly as that run left it; a
// question nothing answers is handed over, or left unanswered.
#include "consult/judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "consult/answers.h"
#include "consult/context.h"
#include "consult/driver.h"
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

std::string fact_text(const FactBase& facts) {
  std::string out;
  write_fact_base(facts, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

// The header a question's window shows (the years line input has none).
std::string header_of(const AskedQuestion& q) {
  if (q.kind == AskKind::years) return "";
  return std::string(lookup_question_any_kind(q.finding)->text);
}

struct OutOfSight {
  explicit OutOfSight(const std::string& fact_file) : facts(load(fact_file)) {
    ctx.hand_over_to(nullptr);
    ctx.take_up();
    consult(ctx);
  }
  FactBase facts;
  NotingRuntime rt;
  Context ctx{facts, rt};
};

struct FirstRun {
  std::vector<std::string> titles;
  std::string fact_file;
};

FirstRun run_example(const std::string& example, const std::string& keys) {
  NotingRuntime rt;
  rt.memory_files().put("blcase.kvi", example_file(example, "blcase.kvi"));
  rt.push_keys(keys);
  EXPECT_EQ(run_kovi(rt, false).status, 0);
  FirstRun run{rt.titles, ""};
  for (const auto& [name, content] : rt.memory_files().all()) {
    if (name.ends_with("F.KVI")) run.fact_file = content;
  }
  return run;
}

const std::string kLeftOpenKeys = std::string(kb::enter) + std::string(kb::f10) +
                                  std::string(kb::esc) + "n" + std::string(kb::f10) + "n" +
                                  std::string(kb::f10) + "n" + std::string(kb::f10) +
                                  std::string(kb::f10);

TEST(KeptAnswers, AnswerTheQuestionsARunPutInItsOrderAndGiveItsFactBase) {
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
  cases.push_back({"xray-conflict", kLeftOpenKeys});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example + " " + c.keys);
    const FirstRun run = run_example(c.example, c.keys);
    OutOfSight again(run.fact_file);
    std::vector<std::string> headers;
    for (const AskedQuestion& q : again.ctx.asked().questions) headers.push_back(header_of(q));
    EXPECT_EQ(headers, run.titles);
    // Nothing opened a question's window, nothing is left out, and the fact
    // base is the one the run wrote.
    EXPECT_TRUE(again.rt.titles.empty());
    EXPECT_TRUE(again.ctx.paragraphs_left_out().empty());
    EXPECT_EQ(fact_text(again.facts), run.fact_file);
  }
}

TEST(KeptAnswers, MarkTheQuestionLeftOpenAndWhatIsAnswered) {
  const FirstRun run = run_example("xray-conflict", kLeftOpenKeys);
  OutOfSight again(run.fact_file);
  const AnswersGiven given = answers_given(again.ctx);
  ASSERT_GE(given.answers.size(), 2u);
  EXPECT_EQ(given.answers[0].question.kind, AskKind::years);
  EXPECT_TRUE(given.answers[0].answered);
  EXPECT_EQ(given.answers[1].question.finding, "x_ray_evidence_judge");
  EXPECT_FALSE(given.answers[1].answered);
  EXPECT_EQ(given.answers[1].answer, kLeftUnanswered);
  for (std::size_t i = 2; i < given.answers.size(); ++i) EXPECT_TRUE(given.answers[i].answered);
  // The paragraphs offered start from the stock text.
  EXPECT_EQ(again.ctx.asked().offered.at("x_ray_conflict").text.substr(0, 30),
            "\tThere is conflict between dif");
}

// A judge that answers every menu with its first item and notes each.
class FirstItem : public Judge {
 public:
  std::optional<int> single(const Finding& finding, const Question&, int) override {
    asked.push_back(finding.front());
    return 1;
  }
  std::optional<std::vector<int>> selection(const Finding& finding, const Question&,
                                            const std::vector<int>&, bool* escaped) override {
    asked.push_back(finding.front());
    *escaped = false;
    return std::vector<int>{};
  }
  std::optional<std::string> years(std::string_view claimed, std::string_view) override {
    asked.emplace_back("cme");
    return std::string(claimed);
  }
  // The heights to type, one per line input; Esc once they run out.
  std::optional<std::string> height(std::string_view start) override {
    asked.emplace_back("miner_height_found");
    starts.emplace_back(start);
    if (heights.empty()) return std::nullopt;
    std::string typed = heights.front();
    heights.erase(heights.begin());
    return typed;
  }
  std::string yes_no(const Finding& finding, bool* shown) override {
    asked.push_back(finding.front());
    *shown = false;
    return "no";
  }
  std::string paragraph(const ParagraphOffer& offer) override { return std::string(offer.text); }
  std::vector<std::string> asked;
  std::vector<std::string> heights;
  std::vector<std::string> starts;
};

TEST(KeptAnswers, HandOverWhatNothingKeptAnswersAndLeaveItOpenWithoutASide) {
  FactBase kept;
  kept.add_front(make_fact({"no_of_dependents", "3"}));
  kept.add_front(make_nofact({"rebuttal_alive"}));
  const Question dependents = *lookup_question("no_of_dependents", QuestionKind::single);
  const Question rebuttal = *lookup_question("rebuttal_alive", QuestionKind::multiple);
  FirstItem first;
  KeptAnswers answers(kept, &first);
  EXPECT_EQ(answers.single({"no_of_dependents"}, dependents, 0), 4);  // "3", the fourth item
  bool escaped = true;
  EXPECT_EQ(answers.selection({"rebuttal_alive"}, rebuttal, {}, &escaped), std::vector<int>{});
  EXPECT_FALSE(escaped);
  EXPECT_EQ(answers.years("12", "12"), std::optional<std::string>("12"));
  EXPECT_EQ(first.asked, std::vector<std::string>{"cme"});

  KeptAnswers nobody(kept, nullptr);
  EXPECT_EQ(nobody.years("12", "12"), std::nullopt);
  bool shown = true;
  EXPECT_EQ(nobody.yes_no({"one_lay"}, &shown), "");
  EXPECT_FALSE(shown);
  EXPECT_EQ(nobody.paragraph({"cme1", "t", "offered"}), "offered");
  // The answer given anew in review stands for the kept one.
  NewAnswer changed;
  changed.question = {AskKind::single, "no_of_dependents"};
  changed.choice = 2;
  nobody.change(changed);
  EXPECT_EQ(nobody.single({"no_of_dependents"}, dependents, 0), 2);
}

// The miner's height: a height kept answers (in whole inches), a text kept
// that is no height is handed over rather than given, the answer given anew
// in review stands, nothing kept and nobody to ask leaves it unknown; the
// log notes the question once.
TEST(KeptAnswers, TheHeightKeptOrHandedOver) {
  struct Case {
    std::string kept;  // "" for none
    std::optional<std::string> given;
    std::string met;
    std::vector<std::string> handed;
  };
  const std::vector<Case> cases = {
      {"70", "70", "K", {}},
      {" 070", "70", "K", {}},
      {"7o", "66", "U", {"miner_height_found"}},
      {"120", "66", "U", {"miner_height_found"}},
      {"", "66", "U", {"miner_height_found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    FactBase kept;
    if (!c.kept.empty()) kept.add_front(make_fact({"miner_height_found", c.kept}));
    FirstItem first;
    first.heights = {"66"};
    KeptAnswers answers(kept, &first);
    EXPECT_EQ(answers.height(""), c.given);
    EXPECT_EQ(answers.met(), c.met);
    EXPECT_EQ(first.asked, c.handed);
  }
  FactBase none;
  KeptAnswers nobody(none, nullptr);
  EXPECT_EQ(nobody.height(""), std::nullopt);
  NewAnswer changed;
  changed.question = {AskKind::height, "miner_height_found"};
  changed.text = "74";
  nobody.change(changed);
  EXPECT_EQ(nobody.height(""), std::optional<std::string>("74"));

  FirstItem first;
  first.heights = {"70", "71"};
  AskedLog log(&first);
  EXPECT_EQ(log.height(""), std::optional<std::string>("70"));
  EXPECT_EQ(log.height("70"), std::optional<std::string>("71"));
  EXPECT_EQ(log.asked().questions,
            (std::vector<AskedQuestion>{{AskKind::height, "miner_height_found"}}));
  EXPECT_EQ(first.starts, (std::vector<std::string>{"", "70"}));
}

}  // namespace
}  // namespace kovi
