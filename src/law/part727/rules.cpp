#include "law/rules.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "base/date.h"
#include "base/trim.h"
#include "facts/case_record.h"
#include "law/claim_kind.h"
#include "law/findings.h"
#include "law/part727/rule_base.h"
#include "law/rebuttal.h"
#include "law/rule_paragraphs.h"
#include "law/thresholds.h"
#include "law/trace_lines.h"
#include "law/weighing.h"

namespace kovi {

namespace {

namespace n = names;

bool establish(Inquiry& inq, std::string_view name) {
  return inq.establish({std::string(name)});
}

// The finding is in the fact base now; nothing is derived or asked.
bool recorded(const Inquiry& inq, std::string_view name) {
  return inq.fact_base().fact({std::string(name)});
}

void add_nofact(Inquiry& inq, std::string_view name) {
  inq.add_front(Record(Kind::nofact, {name}));
}
// The rules have given up on the finding: it is never asked (the record's
// kind, ruleexists, is the mark that says so).
void mark_never_asked(Inquiry& inq, std::string_view name) {
  inq.add_front(Record(Kind::ruleexists, {name}));
}
// The same mark, added at the end of its kind.
void mark_never_asked_at_end(Inquiry& inq, std::string_view name) {
  inq.add_end(Record(Kind::ruleexists, {name}));
}

// A figure of digits with a decimal fraction ("12.5"), blanks allowed after
// it, by its value.
std::optional<double> decimal_value(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ') + 1;
  const std::string_view figure = text.substr(0, end);
  const std::size_t point = figure.find('.');
  const auto all_digits = [](std::string_view digits) {
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (point == std::string_view::npos || !all_digits(figure.substr(0, point)) ||
      !all_digits(figure.substr(point + 1))) {
    return std::nullopt;
  }
  double value = 0;
  const auto [rest, error] = std::from_chars(figure.data(), figure.data() + figure.size(), value,
                                             std::chars_format::fixed);
  if (error != std::errc() || rest != figure.data() + figure.size()) return std::nullopt;
  return value;
}

// The years of coal-mine employment found, by value: a whole number, or a
// figure with a decimal fraction; nullopt when none are claimed or the
// figure is no number.
std::optional<double> years_found(Inquiry& inq) {
  const std::optional<std::string> years = inq.years_of_employment();
  if (!years) return std::nullopt;
  if (const std::optional<long long> whole = text_to_integer(*years)) {
    return static_cast<double>(*whole);
  }
  return decimal_value(*years);
}

bool at_least(Inquiry& inq, const YearsThreshold& threshold) {
  const std::optional<double> years = years_found(inq);
  return years && *years >= threshold.years;
}

// The date number of a case-record date and of a fixed date; nullopt when
// either cannot be read.
struct DatePair {
  double day;
  double boundary;
};
std::optional<DatePair> date_and_boundary(const Inquiry& inq, std::string_view field,
                                          const Date& date) {
  const std::optional<std::string> text = case_value(inq.fact_base(), field);
  const std::optional<double> day = text ? text_date_number(*text) : std::nullopt;
  const std::optional<double> boundary = date_number(date.year, date.month, date.day);
  if (!day || !boundary) return std::nullopt;
  return DatePair{*day, *boundary};
}

// The miner has died: the finding miner_dead as established. The route of
// Sec. 727.203(a) establishes it before it weighs the medical standards,
// because the standards and the rebuttal statements that apply depend on it.
bool miner_found_dead(const Inquiry& inq) {
  return recorded(inq, n::miner_dead);
}

// The claim is a survivor's: the miner has died and the claimant is not the
// miner (law/claim_kind.h). The case record tells by the names; when it
// names no miner or no claimant, the judge is asked.
bool survivors(Inquiry& inq) {
  if (!establish(inq, n::miner_dead)) return false;
  switch (claimant_named(inq.fact_base())) {
    case ClaimantNamed::another:
      return true;
    case ClaimantNamed::the_miner:
      inq.write(trace::kMinersOwnClaim);
      return false;
    case ClaimantNamed::unknown:
      break;
  }
  return establish(inq, n::survivors_claim);
}

// The number of dependents, asked once the claimant is found entitled,
// unless it is already known; Esc leaves it unanswered.
void ask_dependents(Inquiry& inq) {
  inq.ask({std::string(n::no_of_dependents)});
}

// --- eligible: entitlement to benefits ------------------------------------

// Sec. 727.204: the survivors of a miner who died on or before March 1, 1978
// after 25 or more years of coal-mine employment before June 30, 1971 are
// entitled, unless the miner was not even partially disabled by
// pneumoconiosis. It is the survivors' presumption: a deceased miner's own
// claim goes by Sec. 727.203 as any claim. The award states by how many
// dependents it is augmented.
bool invoked_by_727_204(Inquiry& inq) {
  if (!survivors(inq) || !establish(inq, n::dead_before_3_1_78) ||
      !establish(inq, n::cme_25_or_more) || !establish(inq, n::years_25_prior_to_6_30_71) ||
      establish(inq, n::not_disabled_due_to_cmp)) {
    return false;
  }
  inq.add_front(Record(Kind::fact, {n::interim_presumption, n::sec204}));
  inq.write(trace::kInvokedBy727_204);
  ask_dependents(inq);
  return true;
}

// Sec. 727.203(a): at least 10 years of coal-mine employment and one of the
// medical standards met invoke the presumption; it stands unless rebutted
// under Sec. 727.203(b). A rebutted presumption leaves its route record and
// trace line, and the claim goes on to Part 410.
bool invoked_by_727_203a(Inquiry& inq) {
  establish(inq, n::miner_dead);
  if (!establish(inq, n::cme_10_or_more) || !establish(inq, n::meets_727_203a)) return false;
  inq.add_front(Record(Kind::fact, {n::interim_presumption, n::sec203a}));
  inq.write(trace::kInvokedBy727_203a);
  return !establish(inq, n::rebutted);
}

// Part 410 of the regulations.
bool entitled_under_part_410(Inquiry& inq) {
  return establish(inq, n::eligible_410);
}

void eligible_not_established(Inquiry& inq) {
  mark_never_asked(inq, n::eligible);
}

constexpr std::array kEligible = {
    Alternative{thresholds::kYears727_204.citation, thresholds::words::kSurvivorsRoute.view(),
                invoked_by_727_204},
    Alternative{thresholds::kYears727_203a.citation, thresholds::words::kInterimRoute.view(),
                invoked_by_727_203a},
    Alternative{"Part 410", "the claimant is entitled under Part 410", entitled_under_part_410},
};

// --- the miner's death and the years of employment ------------------------

// The case record gives a date of death (eight blanks: the miner is alive).
bool death_recorded(Inquiry& inq) {
  const std::optional<std::string> death = case_value(inq.fact_base(), fields::date_of_death);
  if (!death || is_blank_date(*death)) return false;
  inq.write(trace::kMinerDead);
  return true;
}

void miner_not_dead(Inquiry& inq) {
  add_nofact(inq, n::miner_dead);
  mark_never_asked(inq, n::miner_dead);
}

constexpr std::array kMinerDead = {
    Alternative{"", "the case record gives a date of death", death_recorded},
};

// Sec. 727.204: the miner died on or before March 1, 1978 (the finding's name
// and its trace lines say "before", as they always have).
bool died_before_march_1978(Inquiry& inq) {
  const std::optional<DatePair> death =
      date_and_boundary(inq, fields::date_of_death, thresholds::kDeath727_204.date);
  if (!death || death->day > death->boundary) return false;
  inq.write(trace::kDiedBefore);
  return true;
}

void not_died_before_march_1978(Inquiry& inq) {
  inq.write(trace::kNotDiedBefore);
  mark_never_asked(inq, n::dead_before_3_1_78);
}

constexpr std::array kDeadBefore = {
    Alternative{thresholds::kDeath727_204.citation, thresholds::words::kDiedByDeathDate.view(),
                died_before_march_1978},
};

// Sec. 727.204: 25 or more years of coal-mine employment.
bool twenty_five_years(Inquiry& inq) {
  if (!at_least(inq, thresholds::kYears727_204)) return false;
  inq.write(trace::kYears25);
  return true;
}

void not_twenty_five_years(Inquiry& inq) {
  add_nofact(inq, n::cme_25_or_more);
  mark_never_asked(inq, n::cme_25_or_more);
}

constexpr std::array kCme25 = {
    Alternative{thresholds::kYears727_204.citation, thresholds::words::kYears25.view(),
                twenty_five_years},
};

// Sec. 727.203(a): at least 10 years of coal-mine employment, the
// years-of-work requirement of the interim presumption.
bool ten_years(Inquiry& inq) {
  if (!at_least(inq, thresholds::kYears727_203a)) return false;
  inq.write(trace::kYears10);
  inq.add_paragraph(n::cme3, paragraphs::ten_years_met(), ParagraphMode::no_prompt);
  return true;
}

// Fewer than 10 years: the judge writes the paragraph that says so. Without
// a miner to name in it, the finding is left to be asked.
void not_ten_years(Inquiry& inq) {
  inq.write(trace::kNotYears10);
  const std::optional<std::string> miner = case_value(inq.fact_base(), fields::miner);
  if (!miner) return;
  inq.add_paragraph(n::cme3, paragraphs::ten_years_not_met(trim_trailing_blanks(*miner)),
                    ParagraphMode::prompt);
  inq.offer_paragraph({std::string(n::cme3)}, "not_10");
  add_nofact(inq, n::cme_10_or_more);
  mark_never_asked(inq, n::cme_10_or_more);
}

constexpr std::array kCme10 = {
    Alternative{thresholds::kYears727_203a.citation, thresholds::words::kYears10.view(), ten_years},
};

// --- meets_727_203a: the medical standards of Sec. 727.203(a) ---------------

// (a)(1): a chest X-ray establishes pneumoconiosis.
bool x_ray_standard(Inquiry& inq) {
  if (!establish(inq, n::positive_x_ray_evidence)) return false;
  inq.write(trace::kXRayInvokes);
  return true;
}

// (a)(1): a biopsy, for a living or a deceased miner ("X-ray, biopsy, or
// autopsy"; a deceased miner is asked of his biopsies first).
bool biopsy_standard(Inquiry& inq) {
  if (!establish(inq, n::positive_biopsy_evidence)) return false;
  inq.write(trace::kBiopsyInvokes);
  return true;
}

// (a)(1): an autopsy, for a deceased miner.
bool autopsy_standard(Inquiry& inq) {
  if (!miner_found_dead(inq) || !establish(inq, n::positive_autopsy_evidence)) return false;
  inq.write(trace::kAutopsyInvokes);
  return true;
}

// (a)(2): ventilatory studies establish a chronic respiratory or pulmonary
// disease.
bool ventilatory_standard(Inquiry& inq) {
  if (!establish(inq, n::positive_ventilatory_evidence)) return false;
  inq.write(trace::kVentilatoryInvokes);
  return true;
}

// (a)(3): blood gas studies show an impairment in the transfer of oxygen;
// the weighing writes its own lines.
bool blood_gas_standard(Inquiry& inq) {
  return establish(inq, n::positive_blood_gas_evidence);
}

// (a)(4): other medical evidence of a totally disabling respiratory or
// pulmonary impairment.
bool other_medical_standard(Inquiry& inq) {
  if (!establish(inq, n::positive_other_medical_evidence)) return false;
  inq.write(trace::kOtherMedicalInvokes);
  return true;
}

// (a)(5): for a deceased miner of whom there is no medical evidence, the
// affidavits of persons with knowledge of his condition.
bool lay_standard(Inquiry& inq) {
  if (!establish(inq, n::miner_dead) || establish(inq, n::any_medical_evidence) ||
      !establish(inq, n::positive_lay_evidence)) {
    return false;
  }
  inq.write(trace::kLayInvokes);
  return true;
}

void no_standard_met(Inquiry& inq) {
  inq.write(trace::kNoStandardMet);
  inq.add_paragraph(n::no_727_203a, paragraphs::no_standard_met(), ParagraphMode::no_prompt);
  mark_never_asked(inq, n::meets_727_203a);
}

constexpr std::array kMeets727_203a = {
    Alternative{"727.203(a)(1)", "a chest X-ray establishes pneumoconiosis", x_ray_standard},
    Alternative{"727.203(a)(1)", "a biopsy establishes pneumoconiosis", biopsy_standard},
    Alternative{"727.203(a)(1)", "an autopsy establishes pneumoconiosis (a deceased miner)",
                autopsy_standard},
    Alternative{"727.203(a)(2)",
                "ventilatory studies establish a chronic respiratory or pulmonary disease",
                ventilatory_standard},
    Alternative{"727.203(a)(3)", "blood gas studies show an impairment in the transfer of oxygen",
                blood_gas_standard},
    Alternative{"727.203(a)(4)",
                "other medical evidence shows a totally disabling respiratory or pulmonary "
                "impairment",
                other_medical_standard},
    Alternative{"727.203(a)(5)",
                "for a deceased miner without medical evidence, lay affidavits show a totally "
                "disabling impairment",
                lay_standard},
};

// --- the weighings of the medical exhibits --------------------------------

void x_ray_negative(Inquiry& inq) {
  inq.write(trace::kXRayNegative);
  mark_never_asked(inq, n::positive_x_ray_evidence);
}
void ventilatory_negative(Inquiry& inq) {
  inq.write(trace::kVentilatoryNegative);
  mark_never_asked_at_end(inq, n::positive_ventilatory_evidence);
}
void blood_gas_negative(Inquiry& inq) {
  inq.write(trace::kBloodGasNegative);
  mark_never_asked_at_end(inq, n::positive_blood_gas_evidence);
}

constexpr std::array kXRay = {
    Alternative{"727.203(a)(1)", "the X-ray readings that count are positive",
                weigh_x_ray_evidence},
};
constexpr std::array kVentilatory = {
    Alternative{"727.203(a)(2)", "the ventilatory studies that count are positive",
                weigh_ventilatory_evidence},
};
constexpr std::array kBloodGas = {
    Alternative{"727.203(a)(3)", "the blood gas studies are positive", weigh_blood_gas_evidence},
};

// --- rebutted: Sec. 727.203(b) ---------------------------------------------

// A deceased miner's own claim: any of (b)(2) to (b)(4).
bool rebutted_for_deceased_miner(Inquiry& inq) {
  return miner_found_dead(inq) && !survivors(inq) && establish(inq, n::rebuttal_dead);
}

// The statements selected in answer to a rebuttal question, by their
// numbers in the question ("1" for the first); empty when none is recorded.
Strings selected_statements(const Inquiry& inq, std::string_view question) {
  for (const Record& r : inq.fact_base().facts_named(question)) {
    if (r.size() < 2) continue;
    Strings numbers;
    for (std::size_t i = 1; i < r.size(); ++i) numbers.emplace_back(r.at(i));
    return numbers;
  }
  return {};
}

// The statement of ability to do the usual work, Sec. 727.203(b)(2).
constexpr std::string_view kB2 = "727.203(b)(2)";

// A survivor's claim: the presumption presumes both that the miner was
// totally disabled by pneumoconiosis and that his death was due to it, and
// only a statement that rebuts both does: (b)(3) or (b)(4); (b)(2), able to
// do his usual work at death, alone does not (the Board, Jennings, 9 BLR
// 1-94).
bool rebutted_in_survivors_claim(Inquiry& inq) {
  if (!miner_found_dead(inq) || !survivors(inq) || !establish(inq, n::rebuttal_dead)) {
    return false;
  }
  for (const std::string& number : selected_statements(inq, n::rebuttal_dead)) {
    const std::optional<long long> item = text_to_integer(number);
    if (!item || *item < 1 || *item > static_cast<long long>(kRebuttalDead.size())) continue;
    if (kRebuttalDead.at(static_cast<std::size_t>(*item - 1)).citation != kB2) return true;
  }
  inq.write(trace::kB2AloneInSurvivorsClaim);
  inq.add_paragraph(kRebuttalDead[0].text, paragraphs::b2_alone_in_survivors_claim(),
                    ParagraphMode::no_prompt);
  return false;
}

// A living miner: (b)(1) to (b)(4).
bool rebutted_for_living_miner(Inquiry& inq) {
  return !miner_found_dead(inq) && establish(inq, n::rebuttal_alive);
}

// Not rebutted: the presumption stands and benefits are awarded.
void not_rebutted(Inquiry& inq) {
  mark_never_asked(inq, n::rebutted);
  ask_dependents(inq);
}

constexpr std::array kRebutted = {
    Alternative{"727.203(b)",
                "a rebuttal statement is found true of the deceased miner (his own claim)",
                rebutted_for_deceased_miner},
    Alternative{"727.203(b)(3), (b)(4)",
                "in a survivor's claim, a statement that rebuts both presumed facts, (b)(3) or "
                "(b)(4), is found true",
                rebutted_in_survivors_claim},
    Alternative{"727.203(b)", "a rebuttal statement is found true of the living miner",
                rebutted_for_living_miner},
};

// --- eligible_410: Part 410 ------------------------------------------------

// Sec. 410.490: a claimant who does not have the 10 years of Sec. 727.203(a)
// is considered under it (Sebben v. Pittston Co., 488 U.S. 105 (1988)), and
// the judge finds whether the claimant is eligible. A claim adjudicated under
// Part 727 with 10 years or more is not (Pauley v. BethEnergy Mines, 501 U.S.
// 680 (1991)).
bool eligible_under_410_490(Inquiry& inq) {
  if (!inq.fact_base().known_false({std::string(n::cme_10_or_more)})) {
    inq.write(trace::kNo410_490);
    return false;
  }
  inq.offer_paragraph({std::string(n::part_410_490)}, "sebben");
  if (!establish(inq, n::eligible_410_judge)) return false;
  ask_dependents(inq);
  return true;
}

// Part 410, subpart D (Secs. 410.401 to 410.476): a claim denied under Part
// 727, invoked or not, goes on to it (Sec. 727.203(d) as the Board reads it),
// and the judge finds whether the claimant is entitled.
bool eligible_under_part_410(Inquiry& inq) {
  if (!establish(inq, n::eligible_410_subpart_d)) return false;
  ask_dependents(inq);
  return true;
}

void not_eligible_under_part_410(Inquiry& inq) {
  mark_never_asked_at_end(inq, n::eligible_410);
}

constexpr std::array kEligible410 = {
    Alternative{"410.490",
                "the miner had fewer than 10 years of coal-mine employment and the judge finds "
                "the claimant eligible under Sec. 410.490",
                eligible_under_410_490},
    Alternative{"410.401-410.476",
                "the judge finds the claimant entitled under Part 410, subpart D",
                eligible_under_part_410},
};

// The findings that have rules; every other finding is asked.
constexpr std::array kRules = {
    Rule{n::eligible, "Part 727 and Part 410", kEligible, eligible_not_established},
    Rule{n::miner_dead, "", kMinerDead, miner_not_dead},
    Rule{n::dead_before_3_1_78, thresholds::kDeath727_204.citation, kDeadBefore,
         not_died_before_march_1978},
    Rule{n::cme_25_or_more, thresholds::kYears727_204.citation, kCme25, not_twenty_five_years},
    Rule{n::cme_10_or_more, thresholds::kYears727_203a.citation, kCme10, not_ten_years},
    Rule{n::meets_727_203a, "727.203(a)", kMeets727_203a, no_standard_met},
    Rule{n::positive_x_ray_evidence, "727.203(a)(1)", kXRay, x_ray_negative},
    Rule{n::positive_ventilatory_evidence, "727.203(a)(2)", kVentilatory, ventilatory_negative},
    Rule{n::positive_blood_gas_evidence, "727.203(a)(3)", kBloodGas, blood_gas_negative},
    Rule{n::rebutted, "727.203(b)", kRebutted, not_rebutted},
    Rule{n::eligible_410, "Part 410", kEligible410, not_eligible_under_part_410},
};

}  // namespace

namespace part727 {

std::span<const Rule> rules() {
  return kRules;
}

}  // namespace part727

bool positive_x_ray_evidence_rule(Inquiry& inquiry) {
  return apply_rules(inquiry, {std::string(n::positive_x_ray_evidence)});
}
bool positive_ventilatory_evidence_rule(Inquiry& inquiry) {
  return apply_rules(inquiry, {std::string(n::positive_ventilatory_evidence)});
}
bool positive_blood_gas_evidence_rule(Inquiry& inquiry) {
  return apply_rules(inquiry, {std::string(n::positive_blood_gas_evidence)});
}

}  // namespace kovi
