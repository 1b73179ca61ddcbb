// The judge's answers, for review, and the change of one. Changing an answer
// is taking the case up again with that answer in place of the kept one:
// the consultation runs again from the beginning over the case records, the
// answers kept answering through the judge seam (consult/judge.h), so every
// conclusion is worked out again, only what the change newly requires is
// asked, a paragraph the judge kept stays as long as it is attached again,
// one newly needed is offered as in a first run, and the answers of
// questions the consultation no longer puts go.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "consult/context.h"
#include "consult/judge.h"

namespace kovi {

struct GivenAnswer {
  AskedQuestion question;
  bool answered = false;  // the fact base records an answer
  std::string text;       // the question as it was put
  std::string answer;     // the answer as given, or "(left unanswered)"
};

struct KeptParagraph {
  std::string name;     // the paragraph's name
  std::string heading;  // the title of the window it was offered in
};

struct AnswersGiven {
  // In the order the questions were put.
  std::vector<GivenAnswer> answers;
  // The paragraphs of the decision the judge changed from the text offered,
  // in the order the decision prints them.
  std::vector<KeptParagraph> paragraphs;
};

inline constexpr const char* kLeftUnanswered = "(left unanswered)";

// What the last consultation asked, with the answers the fact base holds.
AnswersGiven answers_given(const Context& ctx);
GivenAnswer given_answer(const FactBase& facts, const AskedQuestion& question);

// Called once the judge has given another answer (or changed a paragraph),
// before anything changes; false keeps everything as it was.
using BeforeChange = std::function<bool()>;

// Puts the question again through the judge at the keyboard, starting on
// the answer given; Esc leaves it as it was. True when the judge gave
// another answer: then the consultation has run again with it.
bool change_answer(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change);

// Opens the paragraph again in the editor, on its text as it stands. True
// when the judge changed it.
bool edit_paragraph_again(Context& ctx, const KeptParagraph& paragraph,
                          const BeforeChange& before_change);

}  // namespace kovi
