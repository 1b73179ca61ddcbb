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

// The character a cell of the screen shows for c: c itself, or for a control
// character its picture (U+2400 to U+241F, U+2421 for DEL), or U+FFFD for a
// C1 control character, an invalid byte (utf8::kInvalidBase + byte) and a
// mark or override of the text's direction (see hidden_control). Each takes
// one column, as the character it stands for is counted.
char32_t visible_char(char32_t c);

// A report of this program that a person reads on a terminal (cat, less):
// each such character, the tab included, is given the screen's stand-in, so
// that nothing in it acts on the terminal and its columns hold; the line
// breaks stay.
std::string visible_report(std::string_view text);
// The same for a report of its own, given back as it is when nothing in it
// needs a stand-in.
std::string visible_report(std::string&& text);

}  // namespace kovi
