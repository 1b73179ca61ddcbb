#include "platform/terminal_drawer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "base/utf8.h"

namespace kovi {

namespace {

// The index of a cell of the screen, row by row.
std::size_t cell_index(int row, int col) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(kScreenCols) +
         static_cast<std::size_t>(col);
}

// ANSI colour number of each PC colour 0 to 7.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Unchanged cells worth sending again instead of a cursor move.
constexpr int kMaxGap = 4;

// A character every terminal draws in exactly one cell: after any other one
// the cursor is placed explicitly before the next cell.
bool one_cell(char32_t c) {
  return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x300) || (c >= 0x2500 && c < 0x2580) ||
         (c >= 0x2400 && c < 0x2430) || c == 0xFFFD;
}

void append_number(std::string& out, int n) {
  out += std::to_string(n);
}

}  // namespace

bool FdSink::wait_writable() {
  for (;;) {
    const bool stopping = watch_->stop_requested();
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {watch_->fd(), POLLIN, 0}};
    const nfds_t count = stopping || watch_->fd() < 0 ? 1 : 2;
    const int ready = poll(fds, count, stopping ? kGiveUpMs : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return true;  // the write says what is wrong
    }
    if (fds[0].revents != 0) return true;
    if (stopping) return false;  // stopped, and the output takes nothing
  }
}

bool FdSink::write(std::string_view bytes) {
  if (given_up_) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t size = bytes.size() - done;
    if (watch_ != nullptr) {
      if (!wait_writable()) {
        given_up_ = true;
        return false;
      }
      size = std::min<std::size_t>(size, PIPE_BUF);
    }
    const ssize_t n = ::write(fd_, bytes.data() + done, size);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (watch_ == nullptr) {
        pollfd p{fd_, POLLOUT, 0};
        poll(&p, 1, -1);
      }
      continue;
    }
    return false;
  }
  return true;
}

void TerminalDrawer::invalidate() {
  valid_ = false;
}

void TerminalDrawer::move_to(std::string& out, int row, int col) {
  if (row_ == row && col_ == col) return;
  if (row_ == row && col_ >= 0 && col > col_ && col - col_ <= kMaxGap) {
    // Sending the few unchanged cells between is shorter than a move.
    bool plain = true;
    for (int c = col_; c < col && plain; ++c) {
      const Cell& cell = sent_[cell_index(row, c)];
      plain = (cell.attr & 0x7F) == attr_ && cell.ch >= 0x20 && cell.ch < 0x7F;
    }
    if (plain) {
      for (int c = col_; c < col; ++c) {
        out.push_back(static_cast<char>(sent_[cell_index(row, c)].ch));
      }
      col_ = col;
      return;
    }
  }
  out += "\x1b[";
  if (row != 0 || col != 0) {
    append_number(out, row + 1);
    if (col != 0) {
      out.push_back(';');
      append_number(out, col + 1);
    }
  }
  out.push_back('H');
  row_ = row;
  col_ = col;
}

void TerminalDrawer::set_attr(std::string& out, std::uint8_t attr) {
  const int wanted = attr & 0x7F;  // blink is not shown
  if (wanted == attr_) return;
  const int fg = wanted & 0x0F;
  const int bg = (wanted >> 4) & 0x07;
  const int fg_code = (fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7];
  const int bg_code = 40 + kAnsiOfPc[bg];
  out += "\x1b[";
  if (attr_ < 0) {
    out += "0;";  // nothing else (bold, reverse...) stays on
    append_number(out, fg_code);
    out.push_back(';');
    append_number(out, bg_code);
  } else if ((attr_ & 0x0F) == fg) {
    append_number(out, bg_code);
  } else if (((attr_ >> 4) & 0x07) == bg) {
    append_number(out, fg_code);
  } else {
    append_number(out, fg_code);
    out.push_back(';');
    append_number(out, bg_code);
  }
  out.push_back('m');
  attr_ = wanted;
}

std::string TerminalDrawer::frame(const ScreenModel& screen) {
  std::string out;
  if (!valid_) {
    sent_.assign(static_cast<std::size_t>(kScreenRows) * kScreenCols, Cell{});
    out += "\x1b[0m\x1b[H\x1b[2J";
    attr_ = -1;
    row_ = 0;
    col_ = 0;
  }
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& wanted = screen.cell(r, c);
      Cell& sent = sent_[cell_index(r, c)];
      if (valid_ && sent == wanted) continue;
      const char32_t ch = visible_char(wanted.ch);
      move_to(out, r, c);
      set_attr(out, wanted.attr);
      utf8::append(out, ch);
      sent = wanted;
      // With automatic wrap off the cursor stays in the last column; after a
      // character of uncertain width its place is not known.
      if (c + 1 >= kScreenCols || !one_cell(ch)) {
        row_ = -1;
        col_ = -1;
      } else {
        ++col_;
      }
    }
  }
  valid_ = true;
  const Cursor cursor = screen.screen_cursor();
  move_to(out, cursor.row, cursor.col);
  return out;
}

bool TerminalDrawer::draw(const ScreenModel& screen, OutputSink& out) {
  const std::string bytes = frame(screen);
  return bytes.empty() || out.write(bytes);
}

}  // namespace kovi
