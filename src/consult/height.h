// The height dialogue: when a ventilatory study gives both its values and
// the case file records no height of the miner, the judge is asked the
// height once per consultation (the judge at the keyboard asks again, with
// the reason, while the text is no whole number of inches from 40 to 96).
// The answer is recorded as miner_height_found, beside the case field
// miner_height: a case file that gives the height is never asked it, also
// when its fact file is taken up; Esc leaves the height unknown, and the
// studies go by their flags.
#pragma once

#include <optional>

#include "consult/context.h"

namespace kovi {

// The height recorded, else the judge's answer; nullopt when it is left
// unknown (now, or earlier in this consultation).
std::optional<int> ask_miner_height(Context& ctx);

}  // namespace kovi
