// The three weighings of the medical exhibits: select, count, judge.
#pragma once

#include <optional>

#include "consult/context.h"

namespace kovi {

struct Counts {
  int total = 0;
  int positive = 0;
};

// The rules of the three evidence findings: each writes its entry trace,
// selects, counts and judges, and on failure writes its negative trace and
// leaves the ruleexists mark.
bool positive_x_ray_evidence_rule(Context& ctx);
bool positive_ventilatory_evidence_rule(Context& ctx);
bool positive_blood_gas_evidence_rule(Context& ctx);

std::optional<Strings> select_x_ray_exhibits(Context& ctx);
Counts count_positive_x_rays(const FactBase& facts, const Strings& exhibits);
bool judge_x_ray_counts(Context& ctx, const Strings& exhibits, Counts counts);

std::optional<Strings> select_ventilatory_exhibits(Context& ctx);
Counts count_positive_ventilatory(const FactBase& facts, const Strings& exhibits);
bool judge_ventilatory_counts(Context& ctx, const Strings& exhibits, Counts counts);

std::optional<Strings> select_blood_gas_exhibits(Context& ctx);
Counts count_positive_blood_gas(const FactBase& facts, const Strings& exhibits);
bool judge_blood_gas_counts(Context& ctx, const Strings& exhibits, Counts counts);

}  // namespace kovi
