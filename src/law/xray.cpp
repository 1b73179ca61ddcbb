// The weighing of the X-ray readings for Sec. 727.203(a)(1): the readings of
// the best-qualified readers present are selected, their exhibits counted,
// and the counts judged.
#include <optional>
#include <string>

#include "consult/decision_text.h"
#include "base/lists.h"
#include "facts/exhibits.h"
#include "law/judging.h"
#include "law/positive_labels.h"
#include "law/weighing.h"

namespace kovi {

namespace {

constexpr std::string_view kXRay = "x_ray_evidence";

// Qualification texts of the readers, 8 characters each.
constexpr std::string_view kBoardAndB = "1,2     ";
constexpr std::string_view kBoard = "1       ";
constexpr std::string_view kBReader = "2       ";

// [x_ray_evidence, _, _, qualification], exactly 4 strings.
Pattern readings_by(std::string_view qualification) {
  return Pattern{{std::string(kXRay), std::nullopt, std::nullopt, std::string(qualification)},
                 true};
}

// [x_ray_evidence, _, _, _], exactly 4 strings.
Pattern all_readings() {
  return Pattern{{std::string(kXRay), std::nullopt, std::nullopt, std::nullopt}, true};
}

}  // namespace

bool positive_x_ray_evidence_rule(Context& ctx) {
  ctx.rt.write(">> Evaluating the X-ray evidence.\n");
  if (std::optional<Strings> exhibits = select_x_ray_exhibits(ctx)) {
    const Counts counts = count_positive_x_rays(ctx.facts, *exhibits);
    if (judge_x_ray_counts(ctx, *exhibits, counts)) return true;
  }
  ctx.rt.write(">> X-ray evidence is negative\n");
  ctx.facts.add_front(make_ruleexists({"positive_x_ray_evidence"}));
  return false;
}

// The tiers of readers, best first. A tier is taken when some reading has
// its qualification; its list is then built from scratch, and no lower tier
// is looked at.
std::optional<Strings> select_x_ray_exhibits(Context& ctx) {
  const FactBase& facts = ctx.facts;

  if (exhibit_exists(facts, readings_by(kBoardAndB))) {
    Strings exhibits = collect_exhibits(facts, readings_by(kBoardAndB));
    ctx.rt.write(
        ">> Evidence by Board Certified Radiologists and Certified B"
        " Readers readers exits.\n");
    ctx.rt.write("   All other evidence is ignored.\n");
    add_decision_text(ctx, "x_ray_selection",
                      {"\tX-ray evidence by Board Certified Radiologists and Certified B readers",
                       "exits.  All other evidence is ignored."},
                      kNoPrompt);
    return exhibits;
  }

  if (exhibit_exists(facts, readings_by(kBoard))) {
    Strings exhibits = append_lists(collect_exhibits(facts, readings_by(kBoard)),
                                    collect_exhibits(facts, readings_by(kBReader)));
    ctx.rt.write(
        ">> There is no evidence by physicians qualified as both Board Certified Radiologist and "
        "Certified B Reader.\n");
    ctx.rt.write(
        "   However, there is evidence by physicians qualified as either Board Certified "
        "Radiologist or Certified B Reader.\n");
    ctx.rt.write("   Thus, all other evidence is ignored.\n");
    add_decision_text(ctx, "x_ray_selection",
                      {"\tThere is no X-ray evidence by physicians qualified as both Board",
                       "Certified Radiologist and Certified B Reader.  However, there is evidence",
                       "by physicians qualified as either Board Certified Radiologist or Certified",
                       "B Reader.  Thus, all other evidence is ignored."},
                      kNoPrompt);
    return exhibits;
  }

  if (exhibit_exists(facts, readings_by(kBReader))) {
    Strings exhibits = collect_exhibits(facts, readings_by(kBReader));
    ctx.rt.write(
        ">> There is no evidence by physicians qualified as Board Certified Radiologist or both "
        "Board Certified Radiologist and Certified B Reader.\n");
    ctx.rt.write("   However, there is evidence by physicians qualified as Certified B Reader.\n");
    ctx.rt.write("   Thus, all other evidence is ignored.\n");
    add_decision_text(ctx, "x_ray_selection",
                      {"\tThere is no X-ray evidence by physicians qualified as Board Certified",
                       "Radiologist or both Board Certified Radiologist and Certified B Reader.",
                       "However, there is evidence by physicians qualified as Certified B Reader.  "
                       "Thus, all other",
                       "evidence is ignored."},
                      kNoPrompt);
    return exhibits;
  }

  if (exhibit_exists(facts, all_readings())) {
    Strings exhibits = collect_exhibits(facts, all_readings());
    ctx.rt.write(
        ">> The only evidence is by physicians qualified as neither Board Certified Radiologist "
        "nor Certified B Reader.\n");
    return exhibits;
  }

  ctx.rt.write(">> There is no X-ray evidence at all.\n");
  return std::nullopt;
}

// An entry is positive when any 4-string reading of its exhibit, whatever
// the reader's qualification, has a reading that does not begin with "0" (an
// empty reading is not positive). The positive exhibits are found in one
// pass over the readings, so the count stays linear in the case file.
Counts count_positive_x_rays(const FactBase& facts, const Strings& exhibits) {
  PositiveLabels positives;
  FactMatches readings = facts.match_facts(all_readings());
  while (const Record* reading = readings.next()) {
    const std::string_view text = reading->at(2);
    if (!text.empty() && text.front() != '0') positives.add(reading->at(1));
  }
  return positives.count(exhibits);
}

bool judge_x_ray_counts(Context& ctx, const Strings& exhibits, Counts counts) {
  return judge_counts(ctx, exhibits, counts,
                      {"positive_x_ray_evidence", "x_ray_conflict", "x_ray_evidence_judge"});
}

}  // namespace kovi
