// The paragraphs of decision text that the rules build themselves (the
// stock paragraphs offered for editing are the suggested-text catalogue's).
// Each is a list of pieces joined with one blank between neighbours, word
// for word as the decision prints it; a value of the case record is set
// into its sentence without the blanks that pad its field.
#pragma once

#include <string_view>

#include "base/lists.h"

namespace kovi::paragraphs {

// no_727_203a: none of the medical standards of Sec. 727.203(a) is met.
Strings no_standard_met();
// cme3: at least 10 years of coal-mine employment, Sec. 727.203(a).
Strings ten_years_met();
// cme3: fewer than 10 years; miner is the word or name for the miner.
Strings ten_years_not_met(std::string_view miner);
// cme1: the claimed years were not contested.
Strings years_uncontested(std::string_view claimed, std::string_view miner);
// cme2: the judge found other years than those claimed.
Strings years_found(std::string_view miner, std::string_view found);
// The (b)(2) statement in a survivor's claim: it does not rebut alone
// (appended to that statement's paragraph).
Strings b2_alone_in_survivors_claim();
// x_ray_selection: the tier of readers whose readings are weighed.
Strings x_ray_board_and_b();
Strings x_ray_board_or_b();
Strings x_ray_b_reader();

}  // namespace kovi::paragraphs
