// The judge seam: everything the consultation asks of the judge goes through
// a Judge, the one place where an answer comes in. Each question is asked
// in the form it takes on the screen: a menu of one choice, a multiple
// selection, the years line input, the height line input, the yes/no line
// and the paragraph editor. Three sides answer:
//   - TerminalJudge: the judge at the keyboard (the menus, the line input,
//     the editor on the run time; in batch mode the keys of standard input);
//   - KeptAnswers: the answers kept in a fact base (a case taken up, or the
//     consultation run again after an answer was changed in review), handing
//     every question it holds no answer to over to another side, or leaving
//     it unanswered (Esc) when there is none;
//   - AskedLog: notes what it is asked, in order, and passes the question on
//     (to nobody: it is then left unanswered); the review lists the answers
//     from it.
// The consultation itself (consult/establish.cpp, years.cpp,
// decision_text.cpp) records the answer, echoes it and attaches its
// paragraphs the same way whichever side gave it.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "facts/fact_base.h"
#include "law/questions.h"

namespace kovi {

class Runtime;

// The forms a question takes.
enum class AskKind {
  single,    // a menu of one choice
  multiple,  // a menu of several choices (the rebuttal statements)
  yes_no,    // the "Is [...] a fact ?" line, for a finding without a menu
  years,     // the years of coal-mine employment (the finding `cme`)
  height,    // the miner's height in inches (the finding `miner_height_found`)
};

struct AskedQuestion {
  AskKind kind = AskKind::single;
  std::string finding;  // the finding it settles ("cme" for the years)

  bool operator==(const AskedQuestion&) const = default;
};

// A paragraph offered for editing: its name, the title of its window and
// the text the editor starts from (filled as the editor shows it).
struct ParagraphOffer {
  std::string_view name;
  std::string_view title;
  std::string_view text;
};

class Judge {
 public:
  virtual ~Judge() = default;
  // The item chosen (from 1), or 0 for Esc; start: the item the menu starts
  // on (0: the first). nullopt when the menu has no items.
  virtual std::optional<int> single(const Finding& finding, const Question& question,
                                    int start) = 0;
  // The items selected, the last chosen first; *escaped for Esc. start: the
  // items marked when the menu opens.
  virtual std::optional<std::vector<int>> selection(const Finding& finding,
                                                    const Question& question,
                                                    const std::vector<int>& start,
                                                    bool* escaped) = 0;
  // The years found; nullopt for Esc (the claimed years stand). start: the
  // figure the line input shows first.
  virtual std::optional<std::string> years(std::string_view claimed, std::string_view start) = 0;
  // The miner's height in whole inches (law/study_values.h); nullopt for
  // Esc (the height stays unknown). start: the text the line input shows
  // first. The judge at the keyboard is asked again, with the reason, while
  // the text typed is no height.
  virtual std::optional<std::string> height(std::string_view start) = 0;
  // The line typed for the yes/no question of the finding; *shown when the
  // run time has echoed it already.
  virtual std::string yes_no(const Finding& finding, bool* shown) = 0;
  // The paragraph as the judge leaves it. On the terminal a stop from
  // outside raises RunAborted carrying the text typed so far.
  virtual std::string paragraph(const ParagraphOffer& offer) = 0;
};

// The judge at the keyboard. facts: where the line input keeps its state.
class TerminalJudge : public Judge {
 public:
  TerminalJudge(Runtime& rt, FactBase& facts) : rt_(rt), facts_(facts) {}
  std::optional<int> single(const Finding& finding, const Question& question, int start) override;
  std::optional<std::vector<int>> selection(const Finding& finding, const Question& question,
                                            const std::vector<int>& start,
                                            bool* escaped) override;
  std::optional<std::string> years(std::string_view claimed, std::string_view start) override;
  std::optional<std::string> height(std::string_view start) override;
  std::string yes_no(const Finding& finding, bool* shown) override;
  std::string paragraph(const ParagraphOffer& offer) override;

 private:
  Runtime& rt_;
  FactBase& facts_;
};

// An answer given anew in review, in place of the one kept: the question
// and the answer in the form its side gives it.
struct NewAnswer {
  AskedQuestion question;
  int choice = 0;              // single
  std::vector<int> selection;  // multiple
  std::string text;            // years: the figure; height: the inches; yes_no: the line
};

// The answers a fact base keeps. A question it keeps no answer to, and a
// paragraph it keeps no text of (or one forgotten), go to `others` (nullptr:
// left unanswered, the paragraph taken as offered).
class KeptAnswers : public Judge {
 public:
  KeptAnswers(const FactBase& kept, Judge* others) : kept_(&kept), others_(others) {}
  void set_others(Judge* others) { others_ = others; }
  // The paragraphs of these names are not taken from the kept ones: they
  // are offered again (an answer they followed was changed).
  void forget(std::set<std::string, std::less<>> names) { forgotten_ = std::move(names); }
  // The answer that stands for its question instead of the kept one.
  void change(std::optional<NewAnswer> answer) { new_answer_ = std::move(answer); }
  // Of the questions nothing kept answers, the first `count` are left
  // unanswered instead of handed over: they were left so before the run
  // was stopped (see Context::take_up).
  void leave_open(std::size_t count) { leave_open_ = count; }
  // The next paragraph of that name the kept answers hold, the oldest first
  // (a name the consultation writes twice is kept twice); nullopt when none
  // is left or the name is forgotten.
  std::optional<std::string> next_paragraph(std::string_view name);
  // The fact base of the kept answers was changed: their paragraphs are
  // counted again.
  void kept_changed() { paragraphs_.reset(); }
  // What each question and paragraph met, in order: 'K' an answer or a
  // paragraph kept, 'U' a question nothing kept answers, 'P' a paragraph not
  // kept.
  const std::string& met() const { return met_; }
  // The consultation made a record the kept answers hold: it has come as
  // far as the run that made them ('K').
  void met_kept_record() { met_ += 'K'; }

  std::optional<int> single(const Finding& finding, const Question& question, int start) override;
  std::optional<std::vector<int>> selection(const Finding& finding, const Question& question,
                                            const std::vector<int>& start,
                                            bool* escaped) override;
  std::optional<std::string> years(std::string_view claimed, std::string_view start) override;
  std::optional<std::string> height(std::string_view start) override;
  std::string yes_no(const Finding& finding, bool* shown) override;
  std::string paragraph(const ParagraphOffer& offer) override;

 private:
  const NewAnswer* new_answer(AskKind kind, std::string_view finding) const;
  // A kept answer was used.
  void kept() { met_ += 'K'; }
  // No answer kept: true when the question is left unanswered, false when
  // it is handed over (to others_, when there is a side).
  bool left_open();

  const FactBase* kept_;
  // For each name, the places of its paragraphs in the kept answers not yet
  // given, the oldest first; made at the first paragraph asked for.
  std::optional<std::unordered_map<std::string, std::deque<std::size_t>>> paragraphs_;
  std::size_t leave_open_ = 0;
  std::string met_;
  Judge* others_;
  std::set<std::string, std::less<>> forgotten_;
  std::optional<NewAnswer> new_answer_;
};

// What a consultation asked: the questions in the order first put, each
// once, and the paragraphs offered for editing, by name (the first offer).
struct Asked {
  struct Offered {
    std::string title;
    std::string text;
  };
  std::vector<AskedQuestion> questions;
  std::map<std::string, Offered, std::less<>> offered;
};

// Notes every question and paragraph and passes it on to `next` (nullptr:
// the question is left unanswered, the paragraph taken as offered).
class AskedLog : public Judge {
 public:
  explicit AskedLog(Judge* next) : next_(next) {}
  const Asked& asked() const { return asked_; }
  void clear() { asked_ = Asked(); }

  std::optional<int> single(const Finding& finding, const Question& question, int start) override;
  std::optional<std::vector<int>> selection(const Finding& finding, const Question& question,
                                            const std::vector<int>& start,
                                            bool* escaped) override;
  std::optional<std::string> years(std::string_view claimed, std::string_view start) override;
  std::optional<std::string> height(std::string_view start) override;
  std::string yes_no(const Finding& finding, bool* shown) override;
  std::string paragraph(const ParagraphOffer& offer) override;

 private:
  void note(AskKind kind, const Finding& finding);

  Judge* next_;
  Asked asked_;
};

}  // namespace kovi
