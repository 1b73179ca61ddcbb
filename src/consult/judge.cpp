/*
 * Gets each question an answer from the keyboard, from a fact base or from the next side in a
 * chain. KeptAnswers tries the answer given anew, then the kept one, and only then left_open,
 * which leaves the question unanswered or lets it pass to others_. AskedLog notes a question
 * before passing it to next_. The kept paragraphs and the leave_open_ count are used up as
 * questions arrive, so the order of asking affects what is answered.
 */
#include "consult/judge.h"

#include <algorithm>
#include <array>

#include "base/utf8.h"
#include "consult/answer_records.h"
#include "consult/line_input_records.h"
#include "law/findings.h"
#include "law/study_values.h"
#include "platform/runtime.h"
#include "ui/editor.h"
#include "ui/key_line.h"
#include "ui/menu.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kYearsPrompt = "Enter correct CME : ";
constexpr std::string_view kHeightPrompt = "The miner's height in inches : ";
// The limits here are only words on the screen: height_in_inches decides what is accepted, and the
// two have to agree.
constexpr std::string_view kHeightRefused = "No height: whole inches from 40 to 96, please\n";
// The keys of the line read for the yes/no question.
constexpr std::array<KeyHelp, 2> kLineKeys = {{{"Enter", "Answer"}, kStopKey}};

// The view points into the finding and lasts no longer than it does; an empty finding gives an
// empty name.
std::string_view name_of(const Finding& finding) {
  return finding.empty() ? std::string_view() : std::string_view(finding.front());
}

// The item number of the choice in the question's menu, 0 for none.
int item_of(const Question& question, std::string_view choice) {
  // Items count from 1, which leaves 0 free for "none": the second choice, at index 1, gives 2.
  const auto at = std::find(question.choices.begin(), question.choices.end(), choice);
  return at == question.choices.end() ? 0 : static_cast<int>(at - question.choices.begin()) + 1;
}

}  // namespace

// --- the terminal ------------------------------------------------------------

std::optional<int> TerminalJudge::single(const Finding& /*finding*/, const Question& question,
                                         int start) {
  return single_menu(rt_, windows::kSingleMenu, question.choices, question.text, start);
}

std::optional<std::vector<int>> TerminalJudge::selection(const Finding& /*finding*/,
                                                         const Question& question,
                                                         const std::vector<int>& start,
                                                         bool* escaped) {
  // The help lines of the menu in a window of their own.
  open_window(rt_, windows::kSelectionHelp, " ");
  rt_.write("Make selection(s), if applicable, using the RETURN key\n");
  rt_.write("When completed press the F10 key");
  std::optional<std::vector<int>> chosen = multiple_menu(
      rt_, windows::kMultipleMenu, question.choices, question.text, start, escaped);
  rt_.remove_window();
  return chosen;
}

std::optional<std::string> TerminalJudge::years(std::string_view /*claimed*/,
                                                std::string_view start) {
  return line_input(rt_, facts_, windows::kYearsInput, kYearsPrompt, start);
}

std::optional<std::string> TerminalJudge::height(std::string_view start) {
  std::string shown(start);
  // refused is false on the first pass and true on each later one. The loop ends only when no text
  // comes back or when the text is a height.
  for (bool refused = false;; refused = true) {
    // The reason of the text refused, over the line input while it is
    // asked again.
    if (refused) {
      open_window(rt_, windows::kHeightRefused, "Not a height");
      rt_.write(kHeightRefused);
    }
    const std::optional<std::string> typed =
        line_input(rt_, facts_, windows::kHeightInput, kHeightPrompt, shown);
    // Removed on each pass that opened it, before the result is looked at, so that the refusal
    // windows do not pile up.
    if (refused) rt_.remove_window();
    if (!typed) return std::nullopt;
    // The number is written out again from the parsed value, so callers get plain digits and not
    // the text as typed.
    if (const std::optional<int> inches = height_in_inches(*typed)) return std::to_string(*inches);
    // The refused text becomes the start of the next line input, to be corrected instead of typed
    // anew.
    shown = *typed;
  }
}

std::string TerminalJudge::yes_no(const Finding& /*finding*/, bool* shown) {
  const ScopedKeyLine key_line(rt_, kLineKeys);
  std::string line = rt_.read_line();
  *shown = true;
  return line;
}

std::string TerminalJudge::paragraph(const ParagraphOffer& offer) {
  open_window(rt_, windows::kText, offer.title);
  EditRequest request;
  request.text = std::string(offer.text);
  request.left_header = "Suggested text for Decision";
  request.right_header = std::string(offer.name);
  request.message = "Please enter text to include in the decision";
  request.start = utf8::length(request.text);  // the cursor at the end of the paragraph
  request.help_file = kHelpFile;
  EditResult result = edit_text(rt_, request);
  rt_.remove_window();
  return std::move(result.text);
}

// --- the answers kept --------------------------------------------------------

const NewAnswer* KeptAnswers::new_answer(AskKind kind, std::string_view finding) const {
  // Both the kind and the finding must match. The pointer returned leads into new_answer_ and
  // holds only until change() replaces it.
  if (!new_answer_ || new_answer_->question.kind != kind) return nullptr;
  return new_answer_->question.finding == finding ? &*new_answer_ : nullptr;
}

// Call it at most once for a question, since each call adds a 'U' and may use up one of
// leave_open_. With leave_open_ at 2, the first two calls return true and the third returns false
// if there is another side. False implies that others_ is set, which is why the callers use it
// unchecked.
bool KeptAnswers::left_open() {
  met_ += 'U';
  if (leave_open_ > 0) {
    --leave_open_;
    return true;
  }
  return others_ == nullptr;
}

std::optional<int> KeptAnswers::single(const Finding& finding, const Question& question,
                                       int start) {
  // The answer given anew wins over the kept one and adds nothing to met_; the other questions
  // follow the same order.
  if (const NewAnswer* given = new_answer(AskKind::single, name_of(finding))) return given->choice;
  if (const std::optional<std::string> answer = kept_single_answer(*kept_, name_of(finding))) {
    // A kept answer that is not among the menu's choices gives item 0 and counts as no answer
    // kept, so the question goes on to left_open.
    if (const int item = item_of(question, *answer); item > 0) {
      kept();
      return item;
    }
  }
  if (left_open()) return 0;
  return others_->single(finding, question, start);
}

std::optional<std::vector<int>> KeptAnswers::selection(const Finding& finding,
                                                       const Question& question,
                                                       const std::vector<int>& start,
                                                       bool* escaped) {
  *escaped = false;
  if (const NewAnswer* given = new_answer(AskKind::multiple, name_of(finding))) {
    return given->selection;
  }
  if (std::optional<std::vector<int>> answer = kept_selection(*kept_, name_of(finding))) {
    kept();
    return answer;
  }
  if (!left_open()) return others_->selection(finding, question, start, escaped);
  *escaped = true;
  return std::vector<int>{};
}

std::optional<std::string> KeptAnswers::years(std::string_view claimed, std::string_view start) {
  if (const NewAnswer* given = new_answer(AskKind::years, names::cme)) return given->text;
  if (std::optional<std::string> found = kept_years(*kept_)) {
    kept();
    // A kept figure equal to the claimed one may stand for a question left with Esc, and is then
    // given back as Esc. With "15" claimed, a kept "15" marked as left open gives nullopt, while a
    // kept "12" is returned as it is. Either way the answer counts as kept.
    if (*found == claimed && years_left_open(*kept_, claimed)) return std::nullopt;
    return found;
  }
  if (left_open()) return std::nullopt;
  return others_->years(claimed, start);
}

std::optional<std::string> KeptAnswers::height(std::string_view start) {
  if (const NewAnswer* given = new_answer(AskKind::height, names::miner_height_found)) {
    return given->text;
  }
  // Only a height is taken from the kept answers: a text that is no height
  // would be asked again without end.
  if (std::optional<std::string> inches = kept_height(*kept_)) {
    kept();
    return inches;
  }
  if (left_open()) return std::nullopt;
  return others_->height(start);
}

std::string KeptAnswers::yes_no(const Finding& finding, bool* shown) {
  *shown = false;
  if (const NewAnswer* given = new_answer(AskKind::yes_no, name_of(finding))) return given->text;
  if (const std::optional<bool> answer = kept_yes_no(*kept_, finding)) {
    kept();
    // The answer takes the form of a typed line, and *shown stays false because nothing has echoed
    // it.
    return *answer ? "yes" : "no";
  }
  if (left_open()) return "";
  return others_->yes_no(finding, shown);
}

std::optional<std::string> KeptAnswers::next_paragraph(std::string_view name) {
  // Checked before the index is touched, so asking for a forgotten name uses up none of its
  // paragraphs.
  if (forgotten_.find(name) != forgotten_.end()) return std::nullopt;
  const std::deque<Record>& kept = kept_->records(Kind::logtext);
  if (!paragraphs_) {
    paragraphs_.emplace();
    // Walks from the last record to the first, which puts the highest place at the front of each
    // queue: for a name at places 0, 3 and 5 the first call gives the text at 5. Testing before
    // the decrement lets the unsigned index reach 0 and stop there.
    for (std::size_t i = kept.size(); i-- > 0;) {
      if (kept[i].size() == 2) (*paragraphs_)[std::string(kept[i].at(0))].push_back(i);
    }
  }
  const auto places = paragraphs_->find(std::string(name));
  if (places == paragraphs_->end() || places->second.empty()) return std::nullopt;
  // The index holds positions, not texts, so kept_changed() must be called once the kept records
  // change; otherwise a position could lead to another record.
  const std::size_t at = places->second.front();
  places->second.pop_front();
  return std::string(kept[at].at(1));
}

std::string KeptAnswers::paragraph(const ParagraphOffer& offer) {
  if (std::optional<std::string> text = next_paragraph(offer.name)) {
    kept();
    return *text;
  }
  // left_open is not asked here: a paragraph uses up none of leave_open_, and without another side
  // it is taken as offered.
  met_ += 'P';
  if (others_ != nullptr) return others_->paragraph(offer);
  return std::string(offer.text);
}

// --- the log -----------------------------------------------------------------

void AskedLog::note(AskKind kind, const Finding& finding) {
  AskedQuestion question{kind, std::string(name_of(finding))};
  // A question put again keeps its first place in the list. The same finding asked in another form
  // is a separate question, as the comparison includes the kind.
  if (std::find(asked_.questions.begin(), asked_.questions.end(), question) !=
      asked_.questions.end()) {
    return;
  }
  asked_.questions.push_back(std::move(question));
}

std::optional<int> AskedLog::single(const Finding& finding, const Question& question, int start) {
  note(AskKind::single, finding);
  return next_ != nullptr ? next_->single(finding, question, start) : 0;
}

std::optional<std::vector<int>> AskedLog::selection(const Finding& finding,
                                                    const Question& question,
                                                    const std::vector<int>& start,
                                                    bool* escaped) {
  note(AskKind::multiple, finding);
  if (next_ != nullptr) return next_->selection(finding, question, start, escaped);
  *escaped = true;
  return std::vector<int>{};
}

std::optional<std::string> AskedLog::years(std::string_view claimed, std::string_view start) {
  // The years come without a finding, so the fixed name stands in; KeptAnswers::years looks for an
  // answer given anew under the same name.
  note(AskKind::years, {std::string(names::cme)});
  return next_ != nullptr ? next_->years(claimed, start) : std::nullopt;
}

std::optional<std::string> AskedLog::height(std::string_view start) {
  note(AskKind::height, {std::string(names::miner_height_found)});
  return next_ != nullptr ? next_->height(start) : std::nullopt;
}

std::string AskedLog::yes_no(const Finding& finding, bool* shown) {
  note(AskKind::yes_no, finding);
  *shown = false;
  return next_ != nullptr ? next_->yes_no(finding, shown) : "";
}

std::string AskedLog::paragraph(const ParagraphOffer& offer) {
  // try_emplace keeps the first offer of a name and ignores later ones. The title and text are
  // copied because the offer holds only views.
  asked_.offered.try_emplace(std::string(offer.name),
                             Asked::Offered{std::string(offer.title), std::string(offer.text)});
  return next_ != nullptr ? next_->paragraph(offer) : std::string(offer.text);
}

}  // namespace kovi
