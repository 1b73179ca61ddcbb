/*
 * Shows the answers and the changed paragraphs as one run of rows, built afresh from the context
 * on each pass, and maps the chosen row back to its entry until a change is made or the list is
 * left.
 */
#include "app/review.h"

#include <optional>
#include <vector>

#include "app/decision_editor.h"
#include "consult/answers.h"
#include "ui/list_window.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kTitle = "Review your answers";

std::vector<ListRow> rows_of(const AnswersGiven& given) {
  std::vector<ListRow> rows;
  for (const GivenAnswer& answer : given.answers) {
    rows.push_back({answer.text, answer.answer, answer.text});
  }
  for (const KeptParagraph& paragraph : given.paragraphs) {
    rows.push_back(
        {paragraph.heading, "paragraph changed", paragraph.heading + " (" + paragraph.name + ")"});
  }
  return rows;
}

}  // namespace

bool review_answers(Context& ctx, const BeforeChange& before_change) {
  std::size_t current = 0;
  for (;;) {
    const AnswersGiven given = answers_given(ctx);
    const std::optional<std::size_t> chosen =
        choose_row(ctx.rt(), windows::kReview, kTitle, rows_of(given), current, kReviewKey);
    if (!chosen) return false;
    // When the change does not go through, the list opens again on the same row.
    current = *chosen;
    // Paragraph rows follow the answers, in the order rows_of puts them: with 5 answers, row 6 is
    // paragraphs[1].
    if (*chosen < given.answers.size()) {
      if (change_answer(ctx, given.answers[*chosen], before_change)) return true;
    } else if (edit_paragraph_again(ctx, given.paragraphs[*chosen - given.answers.size()],
                                    before_change)) {
      return true;
    }
  }
}

}  // namespace kovi
