#include "law/rules.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "facts/case_record.h"
#include "consult/decision_text.h"
#include "consult/establish.h"
#include "law/weighing.h"
#include "consult/years.h"
#include "base/date.h"
#include "base/trim.h"

namespace kovi {

namespace {

bool establish(Context& ctx, std::string_view name) {
  return establish_finding(ctx, {std::string(name)});
}

// Recorded now, without deriving or asking anything.
bool recorded(const Context& ctx, std::string_view name) {
  return ctx.facts.fact({std::string(name)});
}

void add_fact(Context& ctx, std::initializer_list<std::string_view> strings) {
  ctx.facts.add_front(Record(Kind::fact, strings));
}
void add_nofact(Context& ctx, std::string_view name) {
  ctx.facts.add_front(Record(Kind::nofact, {name}));
}
void add_ruleexists(Context& ctx, std::string_view name) {
  ctx.facts.add_front(Record(Kind::ruleexists, {name}));
}

// The years of coal-mine employment found, as a whole number.
std::optional<long long> years_found(Context& ctx) {
  const std::optional<std::string> years = coal_mine_years(ctx);
  if (!years) return std::nullopt;
  return text_to_integer(*years);
}

// The number of dependents, asked once the claimant is found entitled unless
// it is already known; Esc leaves it unanswered.
void ask_dependents(Context& ctx) {
  if (case_value(ctx.facts, "no_of_dependents")) return;
  ask_finding(ctx, {"no_of_dependents"});
}

// The top finding: entitlement to benefits.
bool eligible(Context& ctx) {
  // 20 CFR 727.204: the survivors of a miner who died before March 1, 1978
  // after 25 or more years of coal-mine employment before June 30, 1971,
  // unless the miner was not even partially disabled by pneumoconiosis.
  if (establish(ctx, "miner_dead") && establish(ctx, "dead_before_3_1_78") &&
      establish(ctx, "cme_25_or_more") && establish(ctx, "years_25_prior_to_6_30_71") &&
      !establish(ctx, "not_disabled_due_to_cmp")) {
    add_fact(ctx, {"interim_presumption", "sec204"});
    ctx.rt.write(">> the interim presumption is invoked by 727.204\n");
    return true;
  }
  // 20 CFR 727.203(a): at least 10 years of coal-mine employment and one of
  // the medical standards met; the presumption stands unless rebutted under
  // 20 CFR 727.203(b).
  if (establish(ctx, "cme_10_or_more") && establish(ctx, "meets_727_203a")) {
    add_fact(ctx, {"interim_presumption", "sec203a"});
    ctx.rt.write(">> the interim presumption is invoked by 727.203a\n");
    if (!establish(ctx, "rebutted")) return true;
  }
  // 20 CFR 410.490: entitlement under Part 410.
  if (establish(ctx, "eligible_410")) return true;
  add_ruleexists(ctx, "eligible");
  return false;
}

// One of the medical standards of 20 CFR 727.203(a) is met.
bool meets_727_203a(Context& ctx) {
  // 20 CFR 727.203(a)(1): a chest X-ray.
  if (establish(ctx, "positive_x_ray_evidence")) {
    ctx.rt.write(">> sufficient X-ray evidence is found to invoke the interim presumption.\n");
    return true;
  }
  // 20 CFR 727.203(a)(1): a biopsy, for a living miner.
  if (!recorded(ctx, "miner_dead") && establish(ctx, "positive_biopsy_evidence")) {
    ctx.rt.write(">> sufficient biopsy evidence is found to invoke the interim presumption.\n");
    return true;
  }
  // 20 CFR 727.203(a)(1): an autopsy, for a deceased miner.
  if (recorded(ctx, "miner_dead") && establish(ctx, "positive_autopsy_evidence")) {
    ctx.rt.write(">> sufficient autopsy evidence is found to invoke the interim presumption.\n");
    return true;
  }
  // 20 CFR 727.203(a)(2): ventilatory studies.
  if (establish(ctx, "positive_ventilatory_evidence")) {
    ctx.rt.write(
        ">> sufficient positive ventilatory evidence is found to invoke the interim "
        "presumption.\n");
    return true;
  }
  // 20 CFR 727.203(a)(3): blood gas studies (the weighing reports itself).
  if (establish(ctx, "positive_blood_gas_evidence")) return true;
  // 20 CFR 727.203(a)(4): other medical evidence of a totally disabling
  // respiratory or pulmonary impairment.
  if (establish(ctx, "positive_other_medical_evidence")) {
    ctx.rt.write(
        ">> sufficient positive medical evidence is found to invoke the interim presumption.\n");
    return true;
  }
  // 20 CFR 727.203(a)(5): for a deceased miner without medical evidence, the
  // affidavits of persons with knowledge of his condition.
  if (establish(ctx, "miner_dead") && !establish(ctx, "any_medical_evidence") &&
      establish(ctx, "positive_lay_evidence")) {
    ctx.rt.write(
        ">> sufficient positive lay evidence is found to invoke the interim presumption.\n");
    return true;
  }
  ctx.rt.write(">> Based on the evidence available, the interim presumption can not be invoked.\n");
  add_decision_text(
      ctx, "no_727_203a",
      {"\tAlthough the Miner had at least 10 years of coal mine",
       "employment, none of the medical standards of Sec. 727.203(a) have been",
       "met and, therefore, this claim must be considered under Part 410 of the", "regulations."},
      kNoPrompt);
  add_ruleexists(ctx, "meets_727_203a");
  return false;
}

// The interim presumption is rebutted: 20 CFR 727.203(b).
bool rebutted(Context& ctx) {
  // 20 CFR 727.203(b)(2) to (4), for a deceased miner.
  if (recorded(ctx, "miner_dead") && establish(ctx, "rebuttal_dead")) return true;
  // 20 CFR 727.203(b)(1) to (4), for a living miner.
  if (!recorded(ctx, "miner_dead") && establish(ctx, "rebuttal_alive")) return true;
  // Not rebutted: the presumption stands and benefits are awarded.
  add_ruleexists(ctx, "rebutted");
  ask_dependents(ctx);
  return false;
}

// Entitlement under Part 410 of the regulations.
bool eligible_410(Context& ctx) {
  // 20 CFR 410.490, where the circuit requires it for claims filed before
  // April 1, 1980.
  if (establish(ctx, "part_410_490") && establish(ctx, "eligible_410_judge")) {
    ask_dependents(ctx);
    return true;
  }
  // 20 CFR 410.101 to 410.600.
  if (establish(ctx, "eligible_410_judge")) {
    ask_dependents(ctx);
    return true;
  }
  ctx.facts.add_end(Record(Kind::ruleexists, {"eligible_410"}));
  return false;
}

// The miner has died (20 CFR 727.204 and 727.203(a)(5) concern deceased
// miners): the case file gives a date of death.
bool miner_dead(Context& ctx) {
  const std::optional<std::string> death = case_value(ctx.facts, "date_of_death");
  if (death && !is_blank_date(*death)) {
    ctx.rt.write(">> miner is dead\n");
    return true;
  }
  add_nofact(ctx, "miner_dead");
  add_ruleexists(ctx, "miner_dead");
  return false;
}

// 20 CFR 727.204: the miner died before March 1, 1978.
bool dead_before_3_1_78(Context& ctx) {
  const std::optional<std::string> death = case_value(ctx.facts, "date_of_death");
  const std::optional<double> died = death ? text_date_number(*death) : std::nullopt;
  const std::optional<double> boundary = date_number(1978, 3, 1);
  if (died && boundary && *died < *boundary) {
    ctx.rt.write(">> miner died before March 1, 1978\n");
    return true;
  }
  ctx.rt.write(">> miner did not die before March 1, 1978\n");
  add_ruleexists(ctx, "dead_before_3_1_78");
  return false;
}

// 20 CFR 727.204: 25 or more years of coal-mine employment.
bool cme_25_or_more(Context& ctx) {
  const std::optional<long long> years = years_found(ctx);
  if (years && *years >= 25) {
    ctx.rt.write(">> miner had 25 or more years of CME\n");
    return true;
  }
  add_nofact(ctx, "cme_25_or_more");
  add_ruleexists(ctx, "cme_25_or_more");
  return false;
}

// 20 CFR 727.203(a): at least 10 years of coal-mine employment.
bool cme_10_or_more(Context& ctx) {
  const std::optional<long long> years = years_found(ctx);
  if (years && *years >= 10) {
    ctx.rt.write(">> miner had 10 or more years of CME\n");
    add_decision_text(
        ctx, "cme3",
        {"\tThe Miner has at least 10 years of coal mine employment and, thus,",
         "has met the years-of-work requirement which is a prerequisite for",
         "entitlement to the interim presumption at Sec. 727.203 of the regulations."},
        kNoPrompt);
    return true;
  }
  ctx.rt.write(">> miner did not have 10 or more years of CME\n");
  const std::optional<std::string> miner = case_value(ctx.facts, "miner");
  if (!miner) return false;
  const std::string m = trim_trailing_blanks(*miner);
  add_decision_text(ctx, "cme3",
                    {"\tSince the ", m, " had less than 10 years",
                     "of coal mine employment, he has not met the years-of-work requirement, which",
                     "is an initial prerequisite for entitlement for benfits under the interim",
                     "presumption at Sec. 727.203 of the regulations."},
                    kPrompt);
  offer_suggested_text(ctx, {"cme3"}, "not_10");
  add_nofact(ctx, "cme_10_or_more");
  add_ruleexists(ctx, "cme_10_or_more");
  return false;
}

// 20 CFR 727.203(a)(1): X-ray readings.
bool positive_x_ray_evidence(Context& ctx) {
  return positive_x_ray_evidence_rule(ctx);
}
// 20 CFR 727.203(a)(2): ventilatory studies.
bool positive_ventilatory_evidence(Context& ctx) {
  return positive_ventilatory_evidence_rule(ctx);
}
// 20 CFR 727.203(a)(3): blood gas studies.
bool positive_blood_gas_evidence(Context& ctx) {
  return positive_blood_gas_evidence_rule(ctx);
}

struct Rule {
  std::string_view finding;
  bool (*apply)(Context&);
};

// The findings that have rules; every other finding is asked.
constexpr std::array<Rule, 11> kRules = {{
    {"eligible", eligible},
    {"meets_727_203a", meets_727_203a},
    {"rebutted", rebutted},
    {"eligible_410", eligible_410},
    {"miner_dead", miner_dead},
    {"dead_before_3_1_78", dead_before_3_1_78},
    {"cme_25_or_more", cme_25_or_more},
    {"cme_10_or_more", cme_10_or_more},
    {"positive_x_ray_evidence", positive_x_ray_evidence},
    {"positive_ventilatory_evidence", positive_ventilatory_evidence},
    {"positive_blood_gas_evidence", positive_blood_gas_evidence},
}};

}  // namespace

bool apply_rules(Context& ctx, const Finding& finding) {
  if (finding.size() != 1) return false;
  for (const Rule& rule : kRules) {
    if (rule.finding == finding.front()) return rule.apply(ctx);
  }
  return false;
}

}  // namespace kovi
