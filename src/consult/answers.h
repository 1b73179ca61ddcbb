// The judge's answers, for review, and the change of one: changing an answer
// is taking the case up with that answer taken back. Every conclusion the
// consultation drew is worked out again from the answers that stand, only
// what the change newly requires is asked, a paragraph the judge kept stays
// as long as its conclusion holds, and one newly needed is offered as in a
// first run; the answers of questions the consultation no longer puts go.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "consult/context.h"
#include "law/road.h"

namespace kovi {

struct GivenAnswer {
  RoadQuestion question;
  std::string text;    // the question as it was put
  std::string answer;  // the answer as given, or "(left unanswered)"
};

struct KeptParagraph {
  std::string name;     // the paragraph's name
  std::string heading;  // the title of the window it was offered in
};

struct AnswersGiven {
  // In the order the questions were put.
  std::vector<GivenAnswer> answers;
  // The paragraphs of the decision the judge changed from the text offered.
  std::vector<KeptParagraph> paragraphs;
};

inline constexpr const char* kLeftUnanswered = "(left unanswered)";

AnswersGiven answers_given(const FactBase& facts);

// The item numbers of the selection recorded for a question of several
// choices ([name, n1, n2, ...], the newest first), as the menu gave them.
std::vector<int> recorded_selection(const FactBase& facts, std::string_view name);

// Called once the judge has given another answer (or changed a paragraph),
// before anything changes; false keeps everything as it was.
using BeforeChange = std::function<bool()>;

// Puts the question again, in its menu or line input, starting on the
// answer given; Esc leaves it as it was. True when the judge gave another
// answer: then the case has been taken up with it.
bool change_answer(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change);

// Opens the paragraph again in the text window, on its text as it stands.
// True when the judge changed it.
bool edit_paragraph_again(Context& ctx, const KeptParagraph& paragraph,
                          const BeforeChange& before_change);

}  // namespace kovi
