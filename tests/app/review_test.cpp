// Reviewing the answers from the decision editor (F4): a changed answer
// carries through exactly. The consultation is answered by a judge who
// knows what to answer to each question (an answer sheet), so that a run in
// which an answer is changed in review can be set beside a first run given
// the changed answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "facts/record_text.h"
#include "law/questions.h"
#include "platform/memory_runtime.h"
#include "support/examples.h"
#include "support/key_bytes.h"
#include "ui/windows.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

constexpr std::string_view kYears = "(years)";
constexpr std::string_view kHeight = "(height)";
constexpr std::string_view kRebuttal = "Which of the following are true?";
constexpr std::string_view kYesNo = "(yes/no line)";
constexpr std::string_view kEsc = "(Esc)";

// What the judge answers: a choice for each question of one choice (by its
// text), the statements chosen (item numbers) for the rebuttal, the years.
// A question the sheet does not name is answered "no" (or "0").
struct Sheet {
  std::map<std::string, std::string> choices;
  std::set<int> statements;
  std::string years;
  std::string height = std::string(kEsc);  // the miner's height, when asked
};

// A change made in review: the question (by its text, or kYears) and the new
// answer (for the rebuttal, the statements).
struct Change {
  std::string question;
  std::string choice;
  std::set<int> statements;
};

// The judge at the keyboard, reading what the screen asks. Every paragraph
// offered is taken with " Judge's words." added, so that a paragraph kept
// from before shows as kept. In the decision editor the judge reviews once
// (when a change is given), then presses F10.
class Judge : public MemoryRuntime {
 public:
  Judge(Sheet sheet, std::optional<Change> change) : sheet_(std::move(sheet)), change_(change) {}

  void open_window(int number, int screen_attr, int frame_attr, std::string_view title, int row,
                   int col, int height, int width) override {
    last_title_ = std::string(title);
    // The two line inputs have no title: the height's is the wider.
    height_input_ = number == 81 && title.empty() && width == windows::kHeightInput.width;
    if (number == 81 && !reviewing_) asked.push_back(title_of(last_title_));
    MemoryRuntime::open_window(number, screen_attr, frame_attr, title, row, col, height, width);
  }

  int read_char() override {
    if (!keys_left()) push_keys(next_keys());
    return MemoryRuntime::read_char();
  }

  std::vector<std::string> asked;  // the questions put, in order, before the review

 private:
  std::string next_keys() {
    const int window = current_window();
    if (window == 5) return " Judge's words." + std::string(kb::f10);
    if (window == 2) {
      if (change_ && !reviewed_) {
        reviewed_ = true;
        reviewing_ = true;
        return std::string(kb::f4);
      }
      return std::string(kb::f10);
    }
    if (window == 83) {
      // The row of the question to change, counted in the order asked.
      const auto row = std::find(asked.begin(), asked.end(), change_->question) - asked.begin();
      std::string keys(kb::home);
      for (long i = 0; i < row; ++i) keys += kb::down;
      return keys + std::string(kb::enter);
    }
    if (window == 81) return answer_keys(last_title_);
    if (window == 1) {  // the "Is [...] a fact ?" line
      const bool changing =
          reviewing_ && change_ && change_->question == kYesNo && !answered_change_;
      if (changing) answered_change_ = true;
      if (!reviewing_) asked.push_back(std::string(kYesNo));
      const std::string line = changing ? change_->choice : sheet_.choices[std::string(kYesNo)];
      return line + "\r";
    }
    ADD_FAILURE() << "a key is wanted in window " << window;
    throw RunAborted{RunAborted::Reason::input_ended, std::nullopt};
  }

  std::string title_of(const std::string& title) const {
    if (!title.empty()) return title;
    return std::string(height_input_ ? kHeight : kYears);
  }

  std::string answer_keys(const std::string& title) {
    const bool changing =
        reviewing_ && change_ && !answered_change_ && title_of(title) == change_->question;
    if (changing) answered_change_ = true;
    if (height_input_) {
      const std::string height = changing ? change_->choice : sheet_.height;
      if (height == kEsc) return std::string(kb::esc);
      return std::string(kb::ctrl_backspace) + height + std::string(kb::enter);
    }
    if (title.empty()) {  // the years line input
      const std::string years = changing ? change_->choice : sheet_.years;
      if (years == kEsc) return std::string(kb::esc);
      return std::string(kb::ctrl_backspace) + years + std::string(kb::enter);
    }
    if (title == kRebuttal) {
      const std::set<int> wanted = changing ? change_->statements : sheet_.statements;
      const std::set<int> marked = changing ? sheet_.statements : std::set<int>{};
      std::string keys;
      for (int n = 1; n <= 4; ++n) {
        if (wanted.count(n) == marked.count(n)) continue;
        keys += kb::home;
        for (int i = 1; i < n; ++i) keys += kb::down;
        keys += kb::enter;
      }
      return keys + std::string(kb::f10);
    }
    const std::optional<Question> question = question_titled(title);
    if (!question) {
      ADD_FAILURE() << "no question " << title;
      return std::string(kb::esc);
    }
    std::string choice = changing ? change_->choice : "";
    if (!changing) {
      const auto given = sheet_.choices.find(title);
      choice = given != sheet_.choices.end()      ? given->second
               : question->choices.front() == "0" ? "0"
                                                  : "no";
    }
    if (choice == kEsc) return std::string(kb::esc);
    const auto at = std::find(question->choices.begin(), question->choices.end(), choice);
    std::string keys(kb::home);
    for (auto i = question->choices.begin(); i != at; ++i) keys += kb::down;
    return keys + std::string(kb::enter);
  }

  static std::optional<Question> question_titled(const std::string& title) {
    for (const Question& q : all_questions()) {
      if (q.text == title && q.kind == QuestionKind::single) return q;
    }
    return std::nullopt;
  }

  Sheet sheet_;
  std::optional<Change> change_;
  std::string last_title_;
  bool reviewed_ = false;
  bool reviewing_ = false;
  bool answered_change_ = false;
  bool height_input_ = false;
};

struct Outcome {
  int status = -1;
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
};

Outcome consult_case(const std::string& case_file, const Sheet& sheet,
                     const std::optional<Change>& change) {
  Judge judge(sheet, change);
  judge.memory_files().put("blcase.kvi", case_file);
  Outcome out;
  out.status = run_kovi(judge, false).status;
  out.files = judge.memory_files().all();
  out.asked = judge.asked;
  return out;
}

Outcome consult(const std::string& example, const Sheet& sheet,
                const std::optional<Change>& change) {
  return consult_case(example_file(example, "blcase.kvi"), sheet, change);
}

// The answers and conclusions of a fact file: its findings, refusals and
// marks, in no order (a case taken up stores them where they fall). The
// statements of a selection are taken in no order either: the sheet does
// not say in which order the judge marks them.
std::multiset<std::string> answers_and_conclusions(const std::string& fact_file) {
  ParseError error;
  std::multiset<std::string> out;
  for (const Record& r : parse_records(fact_file, &error).value_or(std::vector<Record>{})) {
    if (r.kind() != Kind::fact && r.kind() != Kind::nofact && r.kind() != Kind::ruleexists) {
      continue;
    }
    Strings strings = r.strings();
    if (strings.size() > 2 && strings[0].starts_with("rebuttal_")) {
      std::sort(strings.begin() + 1, strings.end());
    }
    out.insert(format_record(Record(r.kind(), strings)));
  }
  return out;
}

constexpr std::string_view kLeftOut = "not printed: its conclusion no longer holds.";

// The reasons without the paragraphs the fact file keeps and the decision
// leaves out (an entry of the paragraphs by key is a row indented by two and
// the rows after it indented by six).
std::string without_left_out(const std::string& reasons) {
  std::istringstream in(reasons);
  std::string out, entry, line;
  std::string flat;  // the entry on one line
  const auto flush = [&] {
    if (flat.find(kLeftOut) == std::string::npos) out += entry;
    entry.clear();
    flat.clear();
  };
  while (std::getline(in, line)) {
    if (!line.starts_with("      ")) flush();
    entry += line + "\n";
    flat += (flat.empty() ? line : " " + line.substr(line.find_first_not_of(' ')));
  }
  flush();
  return out;
}

bool contains_left_out(const std::string& reasons) {
  return reasons.find(kLeftOut) != std::string::npos;
}

std::string stem_of(const Outcome& o) {
  for (const auto& [name, content] : o.files) {
    if (name.size() > 5 && name.ends_with("D.KVI")) return name.substr(0, name.size() - 5);
  }
  return "";
}

struct ExampleSheet {
  std::string example;
  Sheet sheet;
};

const std::vector<ExampleSheet>& sheets() {
  static const std::vector<ExampleSheet> all = {
      {"typical-road", {{{"Please enter the number of dependents", "2"}}, {}, "12"}},
      {"survivor-204",
       {{{"Did the miner have 25 years of CME prior to June 30, 1971?", "yes"},
         {"Was miner not disabled (even partially) due to pneumoconiosis?", "no"},
         {"Please enter the number of dependents", "1"}},
        {},
        "27"}},
      {"rebuttal-410",
       {{{"Does circuit require Sec. 410.490 for claims prior to 4/1/80?", "yes"},
         {"Is the claimant eligible for benefits?", "yes"},
         {"Please enter the number of dependents", "0"}},
        {4},
        "15"}},
      {"xray-conflict",
       {{{"Is the X-ray evidence positive?", "yes"},
         {"Please enter the number of dependents", "1"}},
        {},
        "22"}},
      {"named-employer", {{{"Please enter the number of dependents", "3"}}, {}, "18"}},
  };
  return all;
}

// Every answer of every example changed in review to each other choice
// gives the files of a first run given the changed answer: the draft and
// the decision byte for byte, the fact file's answers and conclusions.
TEST(Review, AChangedAnswerCarriesThroughAsInAFirstRun) {
  int changes = 0;
  for (const ExampleSheet& e : sheets()) {
    const Outcome first = consult(e.example, e.sheet, std::nullopt);
    ASSERT_EQ(first.status, 0) << e.example;
    const std::string stem = stem_of(first);
    for (const std::string& question : first.asked) {
      std::vector<Change> alternatives;
      if (question == kYears) {
        for (const char* years : {"9", "10", "25", "12.5"}) {
          if (years != e.sheet.years) alternatives.push_back({question, years, {}});
        }
      } else if (question == kRebuttal) {
        for (int subset = 0; subset < 16; ++subset) {
          std::set<int> statements;
          for (int n = 1; n <= 4; ++n) {
            if (subset & (1 << (n - 1))) statements.insert(n);
          }
          if (statements != e.sheet.statements) alternatives.push_back({question, "", statements});
        }
      } else {
        for (const Question& q : all_questions()) {
          if (q.text != question || q.kind != QuestionKind::single) continue;
          const auto given = e.sheet.choices.find(question);
          const std::string current = given != e.sheet.choices.end() ? given->second : "no";
          for (const std::string& choice : q.choices) {
            if (choice != current) alternatives.push_back({question, choice, {}});
          }
        }
      }
      for (const Change& change : alternatives) {
        SCOPED_TRACE(e.example + ": " + change.question + " -> " + change.choice);
        Sheet changed = e.sheet;
        if (change.question == kYears) {
          changed.years = change.choice;
        } else if (change.question == kRebuttal) {
          changed.statements = change.statements;
        } else {
          changed.choices[change.question] = change.choice;
        }
        const Outcome at_once = consult(e.example, changed, std::nullopt);
        const Outcome reviewed = consult(e.example, e.sheet, change);
        ASSERT_EQ(at_once.status, 0);
        ASSERT_EQ(reviewed.status, 0);
        EXPECT_EQ(reviewed.files.at("SUGGESTN.KVI"), at_once.files.at("SUGGESTN.KVI"));
        EXPECT_EQ(reviewed.files.at(stem + "D.KVI"), at_once.files.at(stem + "D.KVI"));
        // The reasons as in a first run, but for the paragraphs kept and left
        // out; statements selected in review are listed in the order marked
        // there, so only a selection of one is set beside the first run's.
        if (change.statements.size() <= 1) {
          EXPECT_EQ(without_left_out(reviewed.files.at(stem + "R.KVI")),
                    at_once.files.at(stem + "R.KVI"));
        }
        EXPECT_FALSE(contains_left_out(at_once.files.at(stem + "R.KVI")));
        EXPECT_EQ(answers_and_conclusions(reviewed.files.at(stem + "F.KVI")),
                  answers_and_conclusions(at_once.files.at(stem + "F.KVI")));
        ++changes;
      }
    }
  }
  EXPECT_GT(changes, 100);
}

// The miner's height, asked for a ventilatory study with values (which
// qualify at 70 inches, not at 60): listed in review, put again in its line
// input and changed (also where it was left with Esc), it carries through as
// in a first run given the new height.
TEST(Review, TheMinersHeightChangedCarriesThroughAsInAFirstRun) {
  std::istringstream lines(example_file("typical-road", "blcase.kvi"));
  std::string case_file, line;
  while (std::getline(lines, line)) {
    if (line.find("x_ray_evidence") != std::string::npos) continue;
    if (line.find("ventilatory_evidence") != std::string::npos) {
      line = R"(fact(["ventilatory_evidence","DX-20","2.40","90","GOOD","GOOD","YES","","","NO"]))";
    }
    case_file += line + "\n";
  }
  struct Case {
    std::string given;
    std::string changed;
  };
  // (Esc in review leaves the answer as it was: a height cannot be made
  // unknown again.)
  for (const Case& c : {Case{"70", "60"}, Case{std::string(kEsc), "70"}, Case{"60", "73"},
                        Case{"70", "72"}}) {
    SCOPED_TRACE(c.given + " -> " + c.changed);
    Sheet sheet;
    sheet.years = "12";
    sheet.height = c.given;
    const Outcome first = consult_case(case_file, sheet, std::nullopt);
    ASSERT_EQ(first.status, 0);
    ASSERT_NE(std::find(first.asked.begin(), first.asked.end(), kHeight), first.asked.end());
    Sheet changed = sheet;
    changed.height = c.changed;
    const Outcome at_once = consult_case(case_file, changed, std::nullopt);
    const Outcome reviewed = consult_case(case_file, sheet, Change{std::string(kHeight), c.changed, {}});
    ASSERT_EQ(at_once.status, 0);
    ASSERT_EQ(reviewed.status, 0);
    const std::string stem = stem_of(first);
    // Both heights qualify the study: the paragraphs kept stand.
    if (c.changed != "72") {
      EXPECT_NE(reviewed.files.at(stem + "D.KVI"), first.files.at(stem + "D.KVI"));
    }
    EXPECT_EQ(reviewed.files.at("SUGGESTN.KVI"), at_once.files.at("SUGGESTN.KVI"));
    EXPECT_EQ(reviewed.files.at(stem + "D.KVI"), at_once.files.at(stem + "D.KVI"));
    EXPECT_EQ(without_left_out(reviewed.files.at(stem + "R.KVI")),
              at_once.files.at(stem + "R.KVI"));
    EXPECT_EQ(answers_and_conclusions(reviewed.files.at(stem + "F.KVI")),
              answers_and_conclusions(at_once.files.at(stem + "F.KVI")));
  }
}

// Looking at the answers and going back changes nothing.
TEST(Review, WithoutAChangeTheDraftAndTheFilesStayAsTheyWere) {
  const std::string f10(kb::f10);
  const std::string answers = example_file("typical-road", "answers.keys");
  MemoryRuntime plain;
  plain.memory_files().put("blcase.kvi", example_file("typical-road", "blcase.kvi"));
  plain.push_keys(answers);
  ASSERT_EQ(run_kovi(plain, false).status, 0);

  // F4, move about, Esc; F4, F4; then the question of the dependents put
  // again and left with Esc; then F10.
  std::string keys = answers.substr(0, answers.size() - f10.size());
  keys += std::string(kb::f4) + std::string(kb::down) + std::string(kb::end) + std::string(kb::esc);
  keys += std::string(kb::f4) + std::string(kb::f4);
  keys += std::string(kb::f4) + std::string(kb::end) + std::string(kb::enter) +
          std::string(kb::esc) + std::string(kb::esc) + f10;
  MemoryRuntime reviewing;
  reviewing.memory_files().put("blcase.kvi", example_file("typical-road", "blcase.kvi"));
  reviewing.push_keys(keys);
  ASSERT_EQ(run_kovi(reviewing, false).status, 0);
  EXPECT_FALSE(reviewing.keys_left());
  EXPECT_EQ(reviewing.memory_files().all(), plain.memory_files().all());
}

// The judge had changed the draft: the review says that a new draft will
// replace the edits and where they are kept; N goes back to the edits, Y
// keeps them in a .BAK file when an answer is changed.
TEST(Review, EditsOfTheDraftAreKeptBeforeANewDraftReplacesThem) {
  const std::string f10(kb::f10);
  const std::string answers = example_file("typical-road", "answers.keys");
  const std::string to_editor = answers.substr(0, answers.size() - f10.size());
  MemoryRuntime rt;
  rt.memory_files().put("blcase.kvi", example_file("typical-road", "blcase.kvi"));
  rt.memory_files().put("86-123D.BAK", "an earlier one");
  // Edits, F4, N: back to the edits; F4, Y: the review; the dependents row
  // (the last), 3 instead of 2; F10 on the new draft.
  rt.push_keys(to_editor + "EDITED " + std::string(kb::f4) + "n" + std::string(kb::f4) + "y" +
               std::string(kb::end) + std::string(kb::enter) + "3" + f10);
  const ProgramEnd end = run_kovi(rt, false);
  ASSERT_EQ(end.status, 0) << end.message;
  EXPECT_FALSE(rt.keys_left());
  const std::string decision = rt.memory_files().get("86-123D.KVI");
  EXPECT_NE(decision.find("augmented by three dependents,"), std::string::npos);
  EXPECT_EQ(decision.find("EDITED"), std::string::npos);
  EXPECT_EQ(rt.memory_files().get("86-123D.BAK"), "an earlier one");
  const std::string kept = rt.memory_files().get("86-123D1.BAK");
  EXPECT_TRUE(kept.starts_with("EDITED ")) << kept;
  EXPECT_NE(kept.find("augmented by two dependents,"), std::string::npos);
  // The closing lines name it.
  EXPECT_TRUE(end.message.ends_with("kovi: the draft saved to SUGGESTN.KVI\n"
                                    "kovi: your edits of the draft kept in 86-123D1.BAK\n"))
      << end.message;
}

// The typical road with the years changed to 14 and a sentence added to
// their paragraph: the review lists the answers, then that paragraph by its
// heading; Enter on it opens it in the editor, and what is typed there goes
// into the decision.
TEST(Review, ListsTheParagraphsChangedAfterTheAnswersAndOpensOne) {
  class Screen : public MemoryRuntime {
   public:
    int read_char() override {
      if (current_window() == windows::kReview.number && review.empty()) {
        for (int row = 0; row < kScreenRows; ++row) review.push_back(row_text(row));
      }
      return MemoryRuntime::read_char();
    }
    std::vector<std::string> review;  // the screen when the review first waits
  } rt;
  const std::string f10(kb::f10);
  rt.memory_files().put("blcase.kvi", example_file("typical-road", "blcase.kvi"));
  // Years 14, " Added words." in their paragraph, the stock paragraphs, no
  // rebuttal, two dependents; F4, the last row, " More words." in the
  // paragraph; F10 on the new draft.
  rt.push_keys(std::string(kb::ctrl_backspace) + "14" + std::string(kb::enter) + " Added words." +
               f10 + f10 + f10 + f10 + "2" + std::string(kb::f4) + std::string(kb::end) +
               std::string(kb::enter) + " More words." + f10 + f10);
  const ProgramEnd end = run_kovi(rt, false);
  ASSERT_EQ(end.status, 0) << end.message;
  EXPECT_FALSE(rt.keys_left());
  std::vector<std::size_t> rows;  // where each row of the list shows
  for (const std::string needle :
       {"Years of coal mine employment", "Which of the following are true?",
        "Please enter the number of dependents", "Text to be inserted in the Decision"}) {
    const auto at = std::find_if(rt.review.begin(), rt.review.end(), [&](const std::string& r) {
      return r.find(needle) != std::string::npos;
    });
    ASSERT_NE(at, rt.review.end()) << needle;
    rows.push_back(static_cast<std::size_t>(at - rt.review.begin()));
  }
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  EXPECT_NE(rt.review[rows.back()].find("paragraph changed"), std::string::npos);
  const std::string decision = rt.memory_files().get("86-123D.KVI");
  EXPECT_NE(decision.find("Added words. More words."), std::string::npos) << decision;
}

// The other kinds of answer: a question left unanswered (Esc), answered in
// review; the "Is [...] a fact ?" line of a finding without a menu.
TEST(Review, AQuestionLeftUnansweredAndTheYesNoLineCanBeChanged) {
  struct Case {
    std::string name;
    std::string case_file;
    Sheet sheet;
    Change change;
  };
  std::string no_miner = example_file("typical-road", "blcase.kvi");
  const std::size_t miner = no_miner.find("fact([\"miner\"");
  no_miner.erase(miner, no_miner.find('\n', miner) + 1 - miner);
  const std::string claimed = "fact([\"years_cme_claimed\",\"12\"])";
  no_miner.replace(no_miner.find(claimed), claimed.size(), "fact([\"years_cme_claimed\",\"9\"])");
  const std::vector<Case> cases = {
      {"left unanswered",
       example_file("xray-conflict", "blcase.kvi"),
       {{{"Is the X-ray evidence positive?", std::string(kEsc)},
         {"Does circuit require Sec. 410.490 for claims prior to 4/1/80?", "yes"}},
        {},
        "22"},
       {"Is the X-ray evidence positive?", "yes", {}}},
      // Fewer than 10 years and no miner to name in the paragraph: the
      // finding is put as a yes/no line.
      {"yes/no line",
       no_miner,
       {{{std::string(kYesNo), "no"}}, {}, "9"},
       {std::string(kYesNo), "yes", {}}},
      // The years left with Esc stay so when another answer changes, with a
      // miner to name in their paragraph and without.
      {"years left with Esc",
       example_file("typical-road", "blcase.kvi"),
       {{{"Please enter the number of dependents", "2"}}, {}, std::string(kEsc)},
       {"Please enter the number of dependents", "3", {}}},
      {"years left with Esc, no miner",
       no_miner,
       {{{std::string(kYesNo), "no"}}, {}, std::string(kEsc)},
       {std::string(kYesNo), "yes", {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome first = consult_case(c.case_file, c.sheet, std::nullopt);
    ASSERT_EQ(first.status, 0);
    ASSERT_NE(std::find(first.asked.begin(), first.asked.end(), c.change.question),
              first.asked.end());
    Sheet changed = c.sheet;
    changed.choices[c.change.question] = c.change.choice;
    const Outcome at_once = consult_case(c.case_file, changed, std::nullopt);
    const Outcome reviewed = consult_case(c.case_file, c.sheet, c.change);
    ASSERT_EQ(reviewed.status, 0);
    const std::string stem = stem_of(first);
    EXPECT_NE(reviewed.files.at(stem + "D.KVI"), first.files.at(stem + "D.KVI"));
    EXPECT_EQ(reviewed.files.at(stem + "D.KVI"), at_once.files.at(stem + "D.KVI"));
    EXPECT_EQ(without_left_out(reviewed.files.at(stem + "R.KVI")),
              at_once.files.at(stem + "R.KVI"));
    EXPECT_EQ(answers_and_conclusions(reviewed.files.at(stem + "F.KVI")),
              answers_and_conclusions(at_once.files.at(stem + "F.KVI")));
  }
}

}  // namespace
}  // namespace kovi
