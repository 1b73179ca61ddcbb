#include "consult/years.h"

#include "facts/case_record.h"
#include "consult/decision_text.h"
#include "ui/line_input.h"
#include "base/trim.h"

namespace kovi {

std::optional<std::string> coal_mine_years(Context& ctx) {
  // The years found earlier in this consultation (or given by the case file).
  if (std::optional<std::string> years = case_value(ctx.facts, "cme")) return years;

  const std::optional<std::string> claimed = case_value(ctx.facts, "years_cme_claimed");
  if (!claimed) return std::nullopt;

  // The claimed years, shown for the user to confirm or correct.
  ctx.rt.write(">> The Claimant has claimed " + *claimed + " years of CME\n");
  const std::optional<std::string> found =
      line_input(ctx.rt, ctx.facts, 18, 20, 25, 2, 14, "Enter correct CME : ", *claimed);
  if (found) {
    ctx.facts.add_front(Record(Kind::fact, {"cme", *found}));
    if (record_cme_text(ctx, *claimed, *found)) return found;
  }

  // Left with Esc, or no miner to name in the paragraph: the claimed years
  // stand, without a paragraph.
  ctx.facts.add_front(Record(Kind::fact, {"cme", *claimed}));
  return claimed;
}

bool record_cme_text(Context& ctx, std::string_view claimed, std::string_view found) {
  const std::optional<std::string> miner = case_value(ctx.facts, "miner");
  if (!miner) return false;
  const std::string m = trim_trailing_blanks(*miner);
  const std::string claimed_text(claimed);
  const std::string found_text(found);

  if (claimed == found) {
    // The claimed figure was not contested.
    add_decision_text(
        ctx, "cme1",
        {"\tThe Claimant claimed", claimed_text, " years of coal mine employment, which",
         "was not contested in this case.  Therefore, it is found that ", m, "had ", claimed_text,
         " years of coal mine employment."},
        kNoPrompt);
    offer_suggested_text(ctx, {"cme1"}, "new");
    return true;
  }

  // The user changed the figure: the paragraph needs discussion.
  add_decision_text(
      ctx, "cme2",
      {"\tThe evidence in this case supports the finding that ", m, "had ", found_text,
       " years of coal mine employment.  However, the subject requires", "discussion."},
      kPrompt);
  offer_suggested_text(ctx, {"cme2"}, "new");
  return true;
}

}  // namespace kovi
