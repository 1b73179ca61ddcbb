#include "consult/years.h"

#include "base/trim.h"
#include "consult/answer_records.h"
#include "consult/decision_text.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/rule_paragraphs.h"
#include "law/trace_lines.h"

namespace kovi {


std::optional<std::string> coal_mine_years(Context& ctx) {
  // The years found earlier in this consultation (or given by the case file).
  if (std::optional<std::string> years = case_value(ctx.facts(), names::cme)) return years;

  std::optional<std::string> claimed = case_value(ctx.facts(), "years_cme_claimed");
  if (!claimed) return std::nullopt;

  // The claimed years, shown for the judge to confirm or correct.
  ctx.write(std::string(trace::kClaimedYearsBefore) + *claimed +
            std::string(trace::kClaimedYearsAfter));
  std::optional<std::string> found;
  {
    const ConsultationRecord::PromptScope asked(ctx.record(), {Prompt::Kind::years, *claimed, ""});
    found = ctx.judge().years(*claimed, *claimed);
  }
  ctx.record().years(*claimed, found);
  if (found) {
    ctx.add_front(years_record(*found));
    if (record_cme_text(ctx, *claimed, *found)) return found;
  }

  // Left with Esc, or no miner to name in the paragraph: the claimed years
  // stand, without a paragraph.
  ctx.add_front(years_record(*claimed));
  return claimed;
}

bool record_cme_text(Context& ctx, std::string_view claimed, std::string_view found) {
  const std::optional<std::string> miner = case_value(ctx.facts(), "miner");
  if (!miner) return false;
  const std::string m = trim_trailing_blanks(*miner);

  if (claimed == found) {
    // The claimed figure was not contested.
    add_decision_text(ctx, names::cme1, paragraphs::years_uncontested(claimed, m), kNoPrompt);
    offer_suggested_text(ctx, {std::string(names::cme1)}, "new");
    return true;
  }

  // The judge changed the figure: the paragraph needs discussion.
  add_decision_text(ctx, names::cme2, paragraphs::years_found(m, found), kPrompt);
  offer_suggested_text(ctx, {std::string(names::cme2)}, "new");
  return true;
}

}  // namespace kovi
