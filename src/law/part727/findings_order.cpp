#include "law/findings_order.h"

#include <array>

#include "law/findings.h"
#include "law/part727/rule_base.h"
#include "law/rebuttal.h"

namespace kovi::part727 {

namespace {

// Years of employment, Sec. 727.204, the medical standards of Sec. 727.203(a)
// with their selection, conflict and judge paragraphs, rebuttal (the keys of
// the rebuttal statements are the statements themselves), and Part 410.
constexpr std::array<std::string_view, 38> kFindingsOrder = {
    names::cme1,
    names::cme2,
    names::not_disabled_due_to_cmp,
    names::cme3,
    names::case_file_paragraph_after_years,
    names::x_ray_selection,
    names::one_x_ray,
    names::positive_x_ray_evidence,
    names::x_ray_conflict,
    names::x_ray_evidence_judge,
    names::one_biopsy,
    names::positive_biopsy_evidence,
    names::one_autopsy,
    names::positive_autopsy_evidence,
    names::one_ventilatory,
    names::positive_ventilatory_evidence,
    names::ventilatory_conflict,
    names::ventilatory_evidence_judge,
    names::one_blood_gas,
    names::positive_blood_gas_evidence,
    names::blood_gas_conflict,
    names::blood_gas_evidence_judge,
    names::one_other_medical,
    names::positive_other_medical_evidence,
    names::one_lay,
    names::positive_lay_evidence,
    names::no_727_203a,
    names::rebuttal_alive,
    names::rebuttal_dead,
    kRebuttalAlive[0].text,
    kRebuttalAlive[1].text,
    kRebuttalAlive[2].text,
    kRebuttalAlive[3].text,
    kRebuttalDead[0].text,
    kRebuttalDead[1].text,
    kRebuttalDead[2].text,
    names::part_410_490,
    names::eligible_410_subpart_d,
};

}  // namespace

std::span<const std::string_view> findings_order() {
  return kFindingsOrder;
}

}  // namespace kovi::part727
