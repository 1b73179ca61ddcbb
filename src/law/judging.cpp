#include "law/judging.h"

#include <string>

#include "consult/decision_text.h"
#include "consult/establish.h"
#include "facts/exhibits.h"

namespace kovi {

bool judge_counts(Context& ctx, const Strings& exhibits, Counts counts, const JudgingNames& names) {
  ctx.rt.write(">> Considering following exhibits : ");
  ctx.rt.write(exhibit_list_term(exhibits));
  ctx.rt.write("\n");
  ctx.rt.write(">> ");
  ctx.rt.write_int(counts.positive);
  ctx.rt.write(" out of ");
  ctx.rt.write_int(counts.total);
  ctx.rt.write(" are positive.\n");

  const Finding evidence{std::string(names.evidence)};
  if (counts.total > 0 && counts.positive == counts.total) {
    offer_suggested_text(ctx, evidence, "all");
    return true;
  }
  if (counts.positive == 0) {
    // Nothing weighed (an empty selection) gives no paragraph at all.
    if (counts.total > 0) offer_suggested_text(ctx, evidence, "none");
    return false;
  }
  // The exhibits conflict: there is no majority rule, the judge decides.
  offer_suggested_text(ctx, {std::string(names.conflict)}, "text");
  return establish_finding(ctx, {std::string(names.judge)});
}

}  // namespace kovi
