// Taking a case up where it stood: the fact file of a finished run, and the
// .SAV file of a run cut off at any of its questions, given as the case file
// of a later run, lead to the decision the run that was never cut off wrote;
// nothing is asked twice, no paragraph kept is offered again, and no record
// is stored a second time.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "facts/record_text.h"
#include "platform/decoder.h"
#include "platform/memory_runtime.h"
#include "support/examples.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

// Counts the questions put (the pop-up window of a menu or line input) and
// the paragraphs offered (the text window), and hangs up when the question
// of a given number waits for its first key.
class CountingRuntime : public MemoryRuntime {
 public:
  explicit CountingRuntime(int hang_up_at_question = -1) : hang_up_at_(hang_up_at_question) {}

  void open_window(int number, int screen_attr, int frame_attr, std::string_view title, int row,
                   int col, int height, int width) override {
    if (number == 81) {
      ++questions;
      question_titles.emplace_back(title);
    }
    if (number == 5) ++paragraphs_offered;
    MemoryRuntime::open_window(number, screen_attr, frame_attr, title, row, col, height, width);
  }
  int read_char() override {
    if (questions == hang_up_at_ && current_window() == 81) {
      throw RunAborted{RunAborted::Reason::hangup, std::nullopt};
    }
    ++codes_read;
    return MemoryRuntime::read_char();
  }

  int questions = 0;
  int paragraphs_offered = 0;
  int codes_read = 0;
  std::vector<std::string> question_titles;

 private:
  int hang_up_at_;
};

// The bytes of the keys left after the first `codes` key codes: the shortest
// prefix of the bytes that decodes to exactly those codes is taken away.
std::string keys_after(const std::string& keys, int codes) {
  const std::vector<int> all = decode_batch(keys);
  const std::vector<int> wanted(all.begin(), all.begin() + codes);
  for (std::size_t n = 0; n <= keys.size(); ++n) {
    if (decode_batch(keys.substr(0, n)) == wanted) return keys.substr(n);
  }
  ADD_FAILURE() << "no prefix of the keys gives " << codes << " codes";
  return "";
}

struct RunResult {
  ProgramEnd end;
  std::map<std::string, std::string> files;
  int questions = 0;
  int paragraphs_offered = 0;
  std::vector<std::string> question_titles;
  bool keys_left = false;
};

RunResult run_case(const std::string& case_file, const std::string& keys, int hang_up_at = -1) {
  CountingRuntime rt(hang_up_at);
  rt.memory_files().put("blcase.kvi", case_file);
  rt.push_keys(keys);
  RunResult out;
  out.end = run_kovi(rt, false);
  out.files = rt.memory_files().all();
  out.questions = rt.questions;
  out.paragraphs_offered = rt.paragraphs_offered;
  out.question_titles = rt.question_titles;
  out.keys_left = rt.keys_left();
  if (hang_up_at >= 0) out.files["codes read"] = std::to_string(rt.codes_read);
  return out;
}

const std::vector<std::string> kExamples = {"typical-road", "survivor-204",  "rebuttal-410",
                                            "late-claim",   "xray-conflict", "named-employer"};

std::string stem_of(const RunResult& r) {
  for (const auto& [name, content] : r.files) {
    if (name.size() > 5 && name.ends_with("D.KVI")) return name.substr(0, name.size() - 5);
  }
  return "";
}

// The typical road without its X-rays, its ventilatory study giving values
// (which qualify at 70 inches, against the flag NO) and no height.
const std::string kHeightCase = [] {
  std::istringstream lines(example_file("typical-road", "blcase.kvi"));
  std::string out, line;
  while (std::getline(lines, line)) {
    if (line.find("x_ray_evidence") != std::string::npos) continue;
    if (line.find("ventilatory_evidence") != std::string::npos) {
      line = R"(fact(["ventilatory_evidence","DX-20","2.40","90","GOOD","GOOD","YES","","","NO"]))";
    }
    out += line + "\n";
  }
  return out;
}();

TEST(TakeUp, TheFactFileOfAFinishedRunChangesNothing) {
  struct Case {
    std::string example;
    std::string keys;
    std::string case_file;  // "" for the example's
  };
  std::vector<Case> cases;
  for (const std::string& example : kExamples) {
    cases.push_back({example, example_file(example, "answers.keys"), ""});
  }
  // The miner's height answered: the kept answer gives it, nothing is asked.
  const std::string enter(kb::enter);
  cases.push_back({"typical-road",
                   enter + "n" + std::string(kb::f10) + "70" + enter + std::string(kb::f10) +
                       std::string(kb::f10) + std::string(kb::f10) + "2" + std::string(kb::f10),
                   kHeightCase});
  // A denial after the whole consultation: rebutted ("Claimant does not
  // have CWP"), and not entitled under Part 410, subpart D. The rules that gave up run
  // again when it is taken up, and store nothing a second time.
  const std::string f10(kb::f10);
  cases.push_back({"rebuttal-410", std::string(kb::enter) + f10 + std::string(kb::down) +
                                       std::string(kb::down) + std::string(kb::down) +
                                       std::string(kb::enter) + f10 + f10 + "n" + f10 + f10,
                   ""});
  ASSERT_NE(run_case(example_file("rebuttal-410", "blcase.kvi"), cases.back().keys)
                .files.at("87-0733D.KVI")
                .find("DENIAL OF BENEFITS"),
            std::string::npos);
  for (const auto& [example, keys, given_case] : cases) {
    SCOPED_TRACE(example + (given_case.empty() ? "" : ", the height asked"));
    const RunResult first =
        run_case(given_case.empty() ? example_file(example, "blcase.kvi") : given_case, keys);
    ASSERT_EQ(first.end.status, 0) << first.end.message;
    ASSERT_FALSE(first.keys_left);
    const std::string stem = stem_of(first);
    // Taken up from its fact file: only the decision editor waits.
    const RunResult again = run_case(first.files.at(stem + "F.KVI"), std::string(kb::f10));
    ASSERT_EQ(again.end.status, 0) << again.end.message;
    EXPECT_EQ(again.questions, 0);
    EXPECT_EQ(again.paragraphs_offered, 0);
    for (const std::string name : {"SUGGESTN.KVI", "F.KVI", "D.KVI", "D.docx", "R.KVI"}) {
      const std::string file = std::string(name) == "SUGGESTN.KVI" ? name : stem + name;
      EXPECT_EQ(again.files.at(file), first.files.at(file)) << file;
    }
  }
}

// Cut off at each question in turn, by a hang-up while it waits and by
// Ctrl-C and Y, taken up from the .SAV file with the keys that remained: the
// same decision, the same fact file, the same reasons (the judge's answers,
// the weighing, the trace of the whole consultation), and the questions after
// the cut each put once.
TEST(TakeUp, ARunCutOffAtAnyQuestionEndsAsIfNeverCutOff) {
  struct Road {
    std::string example;
    std::string keys;
    std::string case_file;  // "" for the example's
  };
  std::vector<Road> roads;
  for (const std::string& example : kExamples) {
    roads.push_back({example, example_file(example, "answers.keys"), ""});
  }
  // A road with a question left open (Esc) before later ones: cut after
  // it, it stays open, as in the run never cut off. (A question left open
  // just before the stop, with nothing recorded between, cannot be told
  // from the question the run was stopped at: it is asked again.) The X-ray
  // conflict left open, then Part 410.
  const std::string f10(kb::f10);
  roads.push_back({"xray-conflict",
                   std::string(kb::enter) + f10 + std::string(kb::esc) + "n" + f10 + "n" + f10 +
                       "y" + f10 + "2" + f10,
                   ""});
  // The miner's height asked: a text that is no height, then a height (the
  // line input opened twice); and left with Esc before later questions.
  const std::string enter(kb::enter);
  roads.push_back({"typical-road",
                   enter + "n" + f10 + "7o" + enter + "70" + enter + f10 + f10 + f10 + "2" + f10,
                   kHeightCase});
  roads.push_back({"typical-road",
                   enter + "n" + f10 + std::string(kb::esc) + f10 + f10 + "n" + f10 + "n" + f10 +
                       f10,
                   kHeightCase});
  int cuts = 0;
  for (const auto& [example, keys, given_case] : roads) {
    const std::string case_file =
        given_case.empty() ? example_file(example, "blcase.kvi") : given_case;
    const RunResult whole = run_case(case_file, keys);
    ASSERT_FALSE(whole.keys_left) << example;
    ASSERT_EQ(whole.end.status, 0) << example;
    const std::string stem = stem_of(whole);
    for (int cut = 1; cut <= whole.questions; ++cut) {
      const RunResult hung_up = run_case(case_file, keys, cut);
      ASSERT_EQ(hung_up.end.status, kStatusStopped) << hung_up.end.message;
      const std::string rest = keys_after(keys, std::stoi(hung_up.files.at("codes read")));
      const RunResult stopped =
          run_case(case_file, keys.substr(0, keys.size() - rest.size()) + "\x03y");
      ASSERT_EQ(stopped.end.status, kStatusStopKey) << stopped.end.message;
      for (const RunResult* cut_off : {&hung_up, &stopped}) {
        SCOPED_TRACE(example + ", cut at question " + std::to_string(cut) +
                     (cut_off == &hung_up ? " by a hang-up" : " by Ctrl-C and Y"));
        const RunResult resumed = run_case(cut_off->files.at(stem + "F.SAV"), rest);
        ASSERT_EQ(resumed.end.status, 0) << resumed.end.message;
        EXPECT_FALSE(resumed.keys_left);
        for (const std::string name : {"D.KVI", "F.KVI", "R.KVI", "D.docx"}) {
          EXPECT_EQ(resumed.files.at(stem + name), whole.files.at(stem + name)) << name;
        }
        EXPECT_EQ(resumed.files.at("SUGGESTN.KVI"), whole.files.at("SUGGESTN.KVI"));
        // Nothing asked twice: the questions from the cut on, in order.
        EXPECT_EQ(resumed.question_titles,
                  std::vector<std::string>(whole.question_titles.begin() + (cut - 1),
                                           whole.question_titles.end()));
        ++cuts;
      }
    }
  }
  EXPECT_EQ(cuts, 2 * (17 + 6 + 6 + 5));  // every question of the roads, two ways
}

// Stopped, taken up and stopped again at a later question: nothing the
// first part answered is lost from the second .SAV file, and taken up from
// it the run ends as the run never stopped.
TEST(TakeUp, ARunStoppedTwiceLosesNothing) {
  int cuts = 0;
  for (const std::string& example : kExamples) {
    const std::string case_file = example_file(example, "blcase.kvi");
    const std::string keys = example_file(example, "answers.keys");
    const RunResult whole = run_case(case_file, keys);
    const std::string stem = stem_of(whole);
    if (whole.questions < 3) continue;
    const RunResult first = run_case(case_file, keys, 2);
    ASSERT_EQ(first.end.status, kStatusStopped) << example;
    const std::string after_first = keys_after(keys, std::stoi(first.files.at("codes read")));
    for (int cut = 3; cut <= whole.questions; ++cut) {
      SCOPED_TRACE(example + ", stopped at question 2, then at question " + std::to_string(cut));
      // The run taken up puts question 2 first.
      const RunResult second = run_case(first.files.at(stem + "F.SAV"), after_first, cut - 1);
      ASSERT_EQ(second.end.status, kStatusStopped) << second.end.message;
      const std::string rest =
          keys_after(after_first, std::stoi(second.files.at("codes read")));
      const RunResult resumed = run_case(second.files.at(stem + "F.SAV"), rest);
      ASSERT_EQ(resumed.end.status, 0) << resumed.end.message;
      for (const std::string name : {"D.KVI", "F.KVI", "R.KVI"}) {
        EXPECT_EQ(resumed.files.at(stem + name), whole.files.at(stem + name)) << name;
      }
      ++cuts;
    }
  }
  EXPECT_EQ(cuts, 7);  // the questions from the third on of the examples
}

// The conflicting X-rays of xray-conflict, with the judge's question left
// open (Esc): the claim goes on to Part 410. Taken up and answered then, the
// decision is the one of a run in which it was answered at once: the
// paragraphs of the road no longer taken ("none of the medical standards",
// Part 410) are left out, and stay in the fact file.
TEST(TakeUp, AQuestionLeftOpenIsAskedAgainAndItsAnswerCarriesThrough) {
  const std::string case_file = example_file("xray-conflict", "blcase.kvi");
  const std::string f10(kb::f10);
  // Years, the conflict paragraph, Esc on "Is the X-ray evidence positive?",
  // no biopsy, the paragraph of the answer, no other medical evidence, its
  // paragraph; then Part 410, subpart D: not entitled, its paragraph; the
  // decision editor.
  const std::string open_keys = std::string(kb::enter) + "My own words on the conflict." + f10 +
                                std::string(kb::esc) + "n" + f10 + "n" + f10 + "n" + f10 + f10;
  const RunResult first = run_case(case_file, open_keys);
  ASSERT_EQ(first.end.status, 0) << first.end.message;
  ASSERT_FALSE(first.keys_left);
  const std::string denial = first.files.at("86-0952D.KVI");
  ASSERT_NE(denial.find("DENIAL OF BENEFITS"), std::string::npos);
  ASSERT_NE(denial.find("none of the medical standards"), std::string::npos);

  // Answered at once: yes, its paragraph, nothing rebuts, the paragraph, one
  // dependent.
  const std::string answer_keys = "y" + f10 + f10 + f10 + "1" + f10;
  const RunResult at_once = run_case(
      case_file, std::string(kb::enter) + "My own words on the conflict." + f10 + answer_keys);
  ASSERT_EQ(at_once.end.status, 0) << at_once.end.message;

  const RunResult taken_up = run_case(first.files.at("86-0952F.KVI"), answer_keys);
  ASSERT_EQ(taken_up.end.status, 0) << taken_up.end.message;
  EXPECT_FALSE(taken_up.keys_left);
  const std::string award = taken_up.files.at("86-0952D.KVI");
  EXPECT_EQ(award, at_once.files.at("86-0952D.KVI"));
  EXPECT_NE(award.find("AWARDING BENEFITS"), std::string::npos);
  EXPECT_EQ(award.find("none of the medical standards"), std::string::npos);
  EXPECT_EQ(award.find("Sec. 410.490"), std::string::npos);
  EXPECT_EQ(award.find("subpart D"), std::string::npos);
  // The judge's words stand, once; the selection sentence is there once.
  EXPECT_NE(award.find("My own words on the conflict."), std::string::npos);
  const std::string selection = "All other evidence is ignored.";
  EXPECT_EQ(award.find(selection), award.rfind(selection));
  // The conflict paragraph is not offered again: the judge's question, its
  // paragraph, the rebuttal's paragraph.
  EXPECT_EQ(taken_up.question_titles.front(), "Is the X-ray evidence positive?");
  EXPECT_EQ(taken_up.paragraphs_offered, 2);
  // What the road no longer taken wrote stays in the fact file.
  const std::string facts = taken_up.files.at("86-0952F.KVI");
  EXPECT_NE(facts.find("logtext(\"no_727_203a\""), std::string::npos);
  EXPECT_NE(facts.find("logtext(\"eligible_410_subpart_d\""), std::string::npos);
  // The reasons say so of those paragraphs, and of no other: the paragraphs
  // of the road no longer taken (the biopsy and other medical evidence asked
  // on the way to Part 410, and the Part 410 paragraphs), which the
  // decision does not print.
  std::istringstream reasons(taken_up.files.at("86-0952R.KVI"));
  std::vector<std::string> kept_not_printed;
  for (std::string line; std::getline(reasons, line);) {
    if (line.find("kept in the fact file") != std::string::npos) {
      kept_not_printed.push_back(line.substr(0, line.find(':')));
    }
  }
  EXPECT_EQ(kept_not_printed,
            (std::vector<std::string>{"  positive_biopsy_evidence",
                                      "  positive_other_medical_evidence", "  no_727_203a",
                                      "  eligible_410_subpart_d"}));
  ParseError error;
  for (const Record& r : parse_records(facts, &error).value_or(std::vector<Record>{})) {
    if (r.kind() != Kind::logtext) continue;
    const std::string name(r.at(0));
    if (name != "positive_biopsy_evidence" && name != "positive_other_medical_evidence") continue;
    const std::string words(r.at(1).substr(1, 40));  // after the leading tab
    EXPECT_EQ(award.find(words), std::string::npos) << name;
  }
  EXPECT_EQ(at_once.files.at("86-0952R.KVI").find("kept in the fact file"), std::string::npos);
}

// A kept paragraph whose conclusion still holds is printed, also when the
// finding was settled another way than by the rule that attaches it: fewer
// than 10 years claimed and no miner to name, so the years are settled by
// the yes/no line, and the fact file (with its line-input records) keeps a
// paragraph of the years met from an earlier draft.
TEST(TakeUp, AKeptParagraphWhoseConclusionHoldsIsPrinted) {
  std::string case_file = example_file("typical-road", "blcase.kvi");
  const std::size_t miner = case_file.find("fact([\"miner\"");
  case_file.erase(miner, case_file.find('\n', miner) + 1 - miner);
  const std::string claimed = "fact([\"years_cme_claimed\",\"12\"])";
  case_file.replace(case_file.find(claimed), claimed.size(), "fact([\"years_cme_claimed\",\"9\"])");
  const std::string f10(kb::f10);
  const RunResult first = run_case(case_file, "\ryes\r" + f10 + f10 + f10 + "2" + f10);
  ASSERT_EQ(first.end.status, 0) << first.end.message;
  const std::string fact_file = first.files.at("86-123F.KVI");
  ASSERT_NE(fact_file.find("lineinpflag"), std::string::npos);
  ASSERT_EQ(fact_file.find("logtext(\"cme3\""), std::string::npos);
  const std::string kept = "The Miner has at least 10 years of coal mine employment.";
  const RunResult taken_up =
      run_case(fact_file + format_record(make_logtext("cme3", "\t" + kept)) + "\n", f10);
  ASSERT_EQ(taken_up.end.status, 0) << taken_up.end.message;
  EXPECT_EQ(taken_up.questions, 0);
  EXPECT_NE(taken_up.files.at("86-123D.KVI").find(kept), std::string::npos);
  EXPECT_NE(taken_up.files.at("86-123R.KVI").find("cme3: printed in the findings."),
            std::string::npos);
}

// A run stopped while the judge typed in a paragraph: the .SAV file holds
// the words, and the case taken up keeps them as the paragraph, without
// offering the stock text again or repeating the selection sentence.
TEST(TakeUp, AParagraphBeingEditedWhenStoppedKeepsItsWords) {
  const std::string case_file = example_file("typical-road", "blcase.kvi");
  class HangUp : public CountingRuntime {
   public:
    int read_char() override {
      if (!keys_left()) throw RunAborted{RunAborted::Reason::hangup, std::nullopt};
      return CountingRuntime::read_char();
    }
  } stopping;
  stopping.memory_files().put("blcase.kvi", case_file);
  stopping.push_keys(std::string(kb::enter) + "Typed before the stop. ");
  ASSERT_EQ(run_kovi(stopping, false).status, kStatusStopped);

  const std::string f10(kb::f10);
  const RunResult taken_up =
      run_case(stopping.memory_files().get("86-123F.SAV"), f10 + f10 + "2" + f10);
  ASSERT_EQ(taken_up.end.status, 0) << taken_up.end.message;
  EXPECT_FALSE(taken_up.keys_left);
  const std::string decision = taken_up.files.at("86-123D.KVI");
  EXPECT_NE(decision.find("Typed before the stop."), std::string::npos);
  const std::string selection = "All other evidence is ignored.";
  EXPECT_EQ(decision.find(selection), decision.rfind(selection));
  EXPECT_EQ(taken_up.question_titles,
            (std::vector<std::string>{"Which of the following are true?",
                                      "Please enter the number of dependents"}));
}

}  // namespace
}  // namespace kovi
