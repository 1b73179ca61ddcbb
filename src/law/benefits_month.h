// The month from which benefits are paid (Sec. 725.503): for a living
// miner's claim or a deceased miner's own, the month of onset of total
// disability the judge found (the case field date_of_onset), or, when onset
// is not shown, the month in which the claim was filed; for a survivor's
// claim, the month of the miner's death. Never a month before January 1974,
// the first for which benefits under Part C are paid.
#pragma once

#include <optional>
#include <string_view>

#include "facts/fact_base.h"

namespace kovi {

struct BenefitsMonth {
  int year = 0;
  int month = 0;  // 1 to 12
  // Which rule chose it, as a clause ("the month in which the claim was
  // filed, the onset of total disability not being shown").
  std::string_view rule;
  std::string_view citation;
};

// nullopt when the date the rule needs cannot be read.
std::optional<BenefitsMonth> benefits_month(const FactBase& facts);

}  // namespace kovi
