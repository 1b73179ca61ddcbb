// What of a text may reach a terminal as it is. Control characters of every
// kind - C0 (but the line break and the tab of a message), DEL, C1 (U+0080
// to U+009F) - the marks and overrides that turn the direction of text
// (U+200E, U+200F, U+061C, U+202A to U+202E, U+2066 to U+2069) and bytes
// that are not UTF-8 never do: the screen shows a stand-in (visible_char),
// messages an escape, and a file stem "_".
#pragma once

#include <string>
#include <string_view>

namespace kovi {

// True for a character (or an invalid byte, as utf8::decode gives it) that
// must not reach a terminal raw.
bool hidden_control(char32_t c);

// The escape that stands for such a character in a message: "\x1b" for a
// C0 control, DEL or an invalid byte, "\u202e" for the others.
std::string escaped(char32_t c);

// The message with each such character escaped; line breaks and tabs stay.
std::string visible_message(std::string_view text);

}  // namespace kovi
