// Wrapping a line of text into rows of a width at its blanks, as a window of
// text shows it: the text itself stays as it is, only the rows it is shown
// in are cut. Widths count characters (see base/utf8.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kovi {

// The rows of one line (no "\n" in it) at most width characters wide. A row
// ends at the last blank that fits; the blanks at the break are dropped. A
// word longer than a row is cut at the width. Rows after the first begin
// with indent blanks (counted in the width; ignored when it leaves no room).
// An empty line gives one empty row.
std::vector<std::string> wrap_words(std::string_view line, std::size_t width,
                                    std::size_t indent = 0);

// The last count rows of wrap_words(line, width, indent), made without
// making the rows before them (a line of many rows costs its walk, not its
// copy).
std::vector<std::string> wrap_last_rows(std::string_view line, std::size_t width,
                                        std::size_t indent, std::size_t count);

// Every line of a text ("\n" between lines) wrapped as above, rows in order.
// A text that ends in "\n" has no empty row after it.
std::vector<std::string> wrap_text(std::string_view text, std::size_t width,
                                   std::size_t indent = 0);

// The rows of wrap_text(text, width, indent) appended to out, each without
// the blanks it ends in and followed by "\n", as a report of plain lines
// holds them: made in place, no row copied on its own.
void append_wrapped_text(std::string& out, std::string_view text, std::size_t width,
                         std::size_t indent = 0);

}  // namespace kovi
