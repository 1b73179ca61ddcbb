// The height dialogue: when a ventilatory study gives both its values and
// the case file records no height of the miner, the judge is asked the
// height once per consultation in a line input, and asked again, with the
// reason, while the text is no whole number of inches from 40 to 96. The
// answer is recorded as the case field miner_height would be; Esc leaves
// the height unknown, and the studies go by their flags.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "consult/context.h"

namespace kovi {

// The height recorded, else the judge's answer; nullopt when it is left
// unknown (now, or earlier in this consultation).
std::optional<int> ask_miner_height(Context& ctx);

// Puts the height line input through the judge, starting from `start`,
// until the text typed is a height or the judge leaves with Esc; the reason
// of each text refused is written to the consultation window. The height,
// as its whole number of inches, or nullopt for Esc.
std::optional<std::string> height_line_input(Context& ctx, Judge& judge, std::string_view start);

}  // namespace kovi
