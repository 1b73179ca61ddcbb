// The rebuttal of the interim presumption: the statements the judge may find
// true, each with the paragraph of 20 CFR 727.203(b) it applies. The
// presumption is rebutted when any one selected statement holds, so the
// rule `rebutted` succeeds as soon as its question is answered with a
// selection; an empty selection leaves the presumption standing. The
// statements are the choices of the two rebuttal questions and the keys of
// their stock paragraphs and of their places in the findings order, spelled
// here once.
#pragma once

#include <array>
#include <string_view>

namespace kovi {

struct RebuttalStatement {
  std::string_view text;
  std::string_view citation;
};

// For a living miner (the question `rebuttal_alive`).
inline constexpr std::array<RebuttalStatement, 4> kRebuttalAlive = {{
    // The miner is doing his usual or comparable work.
    {"Claimant is doing usual CME, or comparable gainful work", "727.203(b)(1)"},
    // He is able to do it.
    {"Claimant is able to do usual CME, or comparable gainful work", "727.203(b)(2)"},
    // His disability did not arise out of coal-mine employment.
    {"Claimant's disability did not arise in whole or in part out of CME", "727.203(b)(3)"},
    // He does not have pneumoconiosis.
    {"Claimant does not have CWP", "727.203(b)(4)"},
}};

// For a deceased miner (the question `rebuttal_dead`): (b)(1) does not apply.
inline constexpr std::array<RebuttalStatement, 3> kRebuttalDead = {{
    {"Miner was able to do usual CME, or comparable gainful work at death", "727.203(b)(2)"},
    {"Miner's disability did not arise in whole or in part out of CME", "727.203(b)(3)"},
    {"Miner did not have CWP", "727.203(b)(4)"},
}};

}  // namespace kovi
