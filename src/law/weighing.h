// The three weighings of the medical exhibits: select the exhibits that
// count, count the positive ones, judge the counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/lists.h"
#include "facts/exhibits.h"
#include "facts/fact_base.h"
#include "law/inquiry.h"

namespace kovi {

struct Counts {
  int total = 0;
  int positive = 0;
};

// The rules of the three evidence findings (through the rule table): each
// weighs its exhibits and, when the evidence is not sufficient, writes its
// negative trace and leaves the ruleexists mark.
bool positive_x_ray_evidence_rule(Inquiry& inquiry);
bool positive_ventilatory_evidence_rule(Inquiry& inquiry);
bool positive_blood_gas_evidence_rule(Inquiry& inquiry);

// The weighing proper, the alternative of each rule: the entry trace, then
// select, count and judge; true when the evidence of that kind is sufficient.
bool weigh_x_ray_evidence(Inquiry& inquiry);
bool weigh_ventilatory_evidence(Inquiry& inquiry);
bool weigh_blood_gas_evidence(Inquiry& inquiry);

// Each step of a weighing: the selection gives the exhibit list of the
// records that count, or nullopt when there is none at all; the counting
// judges each selected record by its own reading or flag (another record
// under the same label does not count for it); the judging turns the counts
// into the conclusion.
std::optional<ExhibitList> select_x_ray_exhibits(Inquiry& inquiry);
Counts count_positive_x_rays(const ExhibitList& selected);
// in_record: the counts of every reading in the record (see judge_counts).
bool judge_x_ray_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                        const Counts* in_record = nullptr);

std::optional<ExhibitList> select_ventilatory_exhibits(Inquiry& inquiry);
Counts count_positive_ventilatory(const ExhibitList& selected);
// in_record: the counts of every full study in the record (see judge_counts).
bool judge_ventilatory_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                              const Counts* in_record = nullptr);

std::optional<ExhibitList> select_blood_gas_exhibits(Inquiry& inquiry);
Counts count_positive_blood_gas(const ExhibitList& selected);
bool judge_blood_gas_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts);

// The tiers of readers of the X-ray weighing, best first: the first tier
// that some reading belongs to is weighed, the readings of every other tier
// ignored ("neither": no reader is of a tier, every reading is weighed).
enum class XRayTier { board_and_b, board_or_b, b_reader, neither };
XRayTier x_ray_tier(const FactBase& facts);
// The reader's qualification belongs to the tier.
bool in_x_ray_tier(XRayTier tier, std::string_view qualification);

// A reading of an X-ray is positive only by its classification (Sec.
// 410.428(a)(1), which Sec. 727.203(a)(1) applies): a major category of
// small opacities 1, 2 or 3 ("1", "1/0", "2/1", "3/+"), or a large opacity
// A, B or C, whatever the small opacities ("A", "2/1 B", "0/1 A"). Category
// 0 (written with the digit or the letter o: "0/-", "0/0", "o/1"), the
// suspect category Z of older classifications (it counts only once
// reclassified as 1), and any text that is no classification ("NEGATIVE",
// "UR", "q", empty) are not positive. A study is positive when its flag is
// "YES".
bool positive_reading(std::string_view reading);
bool positive_flag(std::string_view flag);
// Why a reading that is not plainly of category 0 (written "0", "0/...")
// is not positive: "o/1 is category 0", "Z is the suspect category, not
// reclassified as 1", "NEGATIVE is no classification". nullopt for a
// positive reading and for a plain category 0.
std::optional<std::string> reading_not_positive_because(std::string_view reading);

}  // namespace kovi
