// The names of the rule base, each declared once: the findings the
// consultation establishes (by a rule or by a question of the catalogue),
// the names under which paragraphs of decision text are filed, and the value
// records the rules add. The rules, the question catalogue, the stock
// paragraphs and the findings order of the decision spell every name
// through these constants.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kovi {

namespace names {

// The claim and the two routes of the interim presumption.
inline constexpr std::string_view eligible = "eligible";
inline constexpr std::string_view meets_727_203a = "meets_727_203a";
inline constexpr std::string_view rebutted = "rebutted";
inline constexpr std::string_view eligible_410 = "eligible_410";
// The miner and the years of coal-mine employment.
inline constexpr std::string_view miner_dead = "miner_dead";
// The miner has died and the claimant is a survivor, not the miner
// (law/claim_kind.h).
inline constexpr std::string_view survivors_claim = "survivors_claim";
inline constexpr std::string_view dead_before_3_1_78 = "dead_before_3_1_78";
inline constexpr std::string_view cme_25_or_more = "cme_25_or_more";
inline constexpr std::string_view cme_10_or_more = "cme_10_or_more";
inline constexpr std::string_view years_25_prior_to_6_30_71 = "years_25_prior_to_6_30_71";
inline constexpr std::string_view not_disabled_due_to_cmp = "not_disabled_due_to_cmp";
// The medical standards.
inline constexpr std::string_view positive_x_ray_evidence = "positive_x_ray_evidence";
inline constexpr std::string_view x_ray_evidence_judge = "x_ray_evidence_judge";
inline constexpr std::string_view positive_ventilatory_evidence = "positive_ventilatory_evidence";
inline constexpr std::string_view ventilatory_evidence_judge = "ventilatory_evidence_judge";
inline constexpr std::string_view positive_blood_gas_evidence = "positive_blood_gas_evidence";
inline constexpr std::string_view blood_gas_evidence_judge = "blood_gas_evidence_judge";
inline constexpr std::string_view one_biopsy = "one_biopsy";
inline constexpr std::string_view positive_biopsy_evidence = "positive_biopsy_evidence";
inline constexpr std::string_view one_autopsy = "one_autopsy";
inline constexpr std::string_view positive_autopsy_evidence = "positive_autopsy_evidence";
inline constexpr std::string_view one_other_medical = "one_other_medical";
inline constexpr std::string_view positive_other_medical_evidence =
    "positive_other_medical_evidence";
inline constexpr std::string_view one_lay = "one_lay";
inline constexpr std::string_view positive_lay_evidence = "positive_lay_evidence";
inline constexpr std::string_view any_medical_evidence = "any_medical_evidence";
// Rebuttal, Part 410 and the dependents.
inline constexpr std::string_view rebuttal_alive = "rebuttal_alive";
inline constexpr std::string_view rebuttal_dead = "rebuttal_dead";
// The paragraph of the consideration under Sec. 410.490 (once also the
// question whether the circuit requires it, which the Supreme Court settled).
inline constexpr std::string_view part_410_490 = "part_410_490";
inline constexpr std::string_view eligible_410_judge = "eligible_410_judge";
// The judge's finding under Part 410, subpart D, after a denial under Part 727.
inline constexpr std::string_view eligible_410_subpart_d = "eligible_410_subpart_d";
inline constexpr std::string_view no_of_dependents = "no_of_dependents";
// Questions of the catalogue that no rule of this rule base puts.
inline constexpr std::string_view due_to_cwp = "due_to_cwp";
inline constexpr std::string_view partially_disabled = "partially_disabled";
inline constexpr std::string_view totally_disabled = "totally_disabled";

// Names of paragraphs that are not findings of their own.
inline constexpr std::string_view cme1 = "cme1";
inline constexpr std::string_view cme2 = "cme2";
inline constexpr std::string_view cme3 = "cme3";
inline constexpr std::string_view no_727_203a = "no_727_203a";
inline constexpr std::string_view x_ray_selection = "x_ray_selection";
inline constexpr std::string_view x_ray_conflict = "x_ray_conflict";
inline constexpr std::string_view ventilatory_conflict = "ventilatory_conflict";
inline constexpr std::string_view blood_gas_conflict = "blood_gas_conflict";
// Stock paragraphs and places in the findings order that no conclusion of
// this rule base fills (kept as the decision's order has them).
inline constexpr std::string_view one_x_ray = "one_x_ray";
inline constexpr std::string_view one_ventilatory = "one_ventilatory";
inline constexpr std::string_view one_blood_gas = "one_blood_gas";
// A place after the years of employment for a paragraph only a case file
// brings (stored in fact files under the name "quorvanite").
inline constexpr std::string_view case_file_paragraph_after_years = "quorvanite";

// Value records: ["cme", years] the years found, ["interim_presumption",
// route] the route that invoked the presumption.
inline constexpr std::string_view cme = "cme";
// ["miner_height_found", inches]: the judge's answer to the height question
// (the case field miner_height, a case value, is never asked).
inline constexpr std::string_view miner_height_found = "miner_height_found";
inline constexpr std::string_view interim_presumption = "interim_presumption";
inline constexpr std::string_view sec204 = "sec204";
inline constexpr std::string_view sec203a = "sec203a";

}  // namespace names

enum class NameRole {
  finding,    // a conclusion, settled by a rule or by a question
  paragraph,  // only the name of a paragraph of decision text
  value,      // the first string of a value record
};

struct DeclaredName {
  std::string_view name;
  NameRole role;
};

// Every declared name, findings first.
std::span<const DeclaredName> declared_names();
// The role of a declared name; nullopt for a name that is not declared.
std::optional<NameRole> declared_role(std::string_view name);

// True for a name under which the consultation of this rule base attaches
// a paragraph of decision text (a rebuttal statement included); false for
// the places of the findings order and the stock paragraphs it never fills
// (e.g. one_x_ray), whose paragraphs can only come from the case file.
bool attached_by_consultation(std::string_view name);

}  // namespace kovi
