#include "law/findings_order.h"

namespace kovi {

namespace {

// Years of employment, Sec. 727.204, the medical standards of Sec. 727.203(a)
// with their selection, conflict and judge paragraphs, rebuttal (the keys of
// the rebuttal statements are the statements themselves), and Part 410.
constexpr std::array<std::string_view, 37> kFindingsOrder = {
    "cme1",
    "cme2",
    "not_disabled_due_to_cmp",
    "cme3",
    "quorvanite",
    "x_ray_selection",
    "one_x_ray",
    "positive_x_ray_evidence",
    "x_ray_conflict",
    "x_ray_evidence_judge",
    "one_biopsy",
    "positive_biopsy_evidence",
    "one_autopsy",
    "positive_autopsy_evidence",
    "one_ventilatory",
    "positive_ventilatory_evidence",
    "ventilatory_conflict",
    "ventilatory_evidence_judge",
    "one_blood_gas",
    "positive_blood_gas_evidence",
    "blood_gas_conflict",
    "blood_gas_evidence_judge",
    "one_other_medical",
    "positive_other_medical_evidence",
    "one_lay",
    "positive_lay_evidence",
    "no_727_203a",
    "rebuttal_alive",
    "rebuttal_dead",
    "Claimant is doing usual CME, or comparable gainful work",
    "Claimant is able to do usual CME, or comparable gainful work",
    "Claimant's disability did not arise in whole or in part out of CME",
    "Claimant does not have CWP",
    "Miner was able to do usual CME, or comparable gainful work at death",
    "Miner's disability did not arise in whole or in part out of CME",
    "Miner did not have CWP",
    "part_410_490",
};

}  // namespace

const std::array<std::string_view, 37>& findings_order() {
  return kFindingsOrder;
}

}  // namespace kovi
