// The years dialogue: the years of coal-mine employment claimed are shown
// for the judge to confirm or correct, once per consultation, and the
// finding on the years is recorded with its paragraph.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "consult/context.h"

namespace kovi {

// The years found, as text; fails only without years_cme_claimed.
std::optional<std::string> coal_mine_years(Context& ctx);
// Records the cme1 or cme2 paragraph; fails without a miner value.
bool record_cme_text(Context& ctx, std::string_view claimed, std::string_view found);

}  // namespace kovi
