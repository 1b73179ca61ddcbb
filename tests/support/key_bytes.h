// The bytes a terminal sends for the keys the program knows, for scripting
// keys in tests (decoded by the same decoder as batch input).
#pragma once

#include <string_view>

namespace kovi::key_bytes {

inline constexpr std::string_view enter = "\r";
// The byte alone is the Esc key, but it also begins the longer sequences below, so in a script an
// esc followed by "[" or "O" is cut by split_keys as one longer key.
inline constexpr std::string_view esc = "\x1b";
inline constexpr std::string_view tab = "\t";
// Backspace is the byte 0x7f; 0x08 stands for Ctrl-Backspace, which the editor tests expect to
// change nothing.
inline constexpr std::string_view backspace = "\x7f";
inline constexpr std::string_view ctrl_backspace = "\x08";
inline constexpr std::string_view up = "\x1b[A";
inline constexpr std::string_view down = "\x1b[B";
inline constexpr std::string_view right = "\x1b[C";
inline constexpr std::string_view left = "\x1b[D";
inline constexpr std::string_view home = "\x1b[H";
inline constexpr std::string_view end = "\x1b[F";
inline constexpr std::string_view ins = "\x1b[2~";
inline constexpr std::string_view del = "\x1b[3~";
inline constexpr std::string_view pgup = "\x1b[5~";
inline constexpr std::string_view pgdn = "\x1b[6~";
// The parameter 5 after the semicolon marks Ctrl as held; the final letter stays that of the plain
// key, D for left.
inline constexpr std::string_view ctrl_left = "\x1b[1;5D";
inline constexpr std::string_view ctrl_right = "\x1b[1;5C";
inline constexpr std::string_view ctrl_home = "\x1b[1;5H";
inline constexpr std::string_view ctrl_end = "\x1b[1;5F";
inline constexpr std::string_view f1 = "\x1bOP";
inline constexpr std::string_view f2 = "\x1bOQ";
inline constexpr std::string_view f3 = "\x1bOR";
inline constexpr std::string_view f4 = "\x1bOS";
// Ctrl with a letter sends the low five bits of its code: C is 0x43, so 0x03.
inline constexpr std::string_view ctrl_c = "\x03";
inline constexpr std::string_view f8 = "\x1b[19~";
inline constexpr std::string_view f10 = "\x1b[21~";
inline constexpr std::string_view ctrl_b = "\x02";
inline constexpr std::string_view ctrl_y = "\x19";
inline constexpr std::string_view ctrl_z = "\x1a";

}  // namespace kovi::key_bytes
