// The interactive run time: the screen drawn on the terminal, keys from it.
// start() puts the terminal in its modes (TerminalModes) and watches the
// signals; the screen is drawn only when read_char is about to wait, so a
// burst of output costs one frame. A lone ESC is Esc when no further byte
// comes within 50 ms. A terminal smaller than 80 by 25 shows a request for a
// larger one (in lines that fit its width) and the key read waits for a
// resize; keys that come while the request shows were typed blind and are
// dropped. A resize redraws everything. After a stop from outside (see
// TerminalModes) the key read puts the modes back and redraws everything.
// When the terminal hangs up or
// SIGHUP, SIGTERM or SIGINT comes, the waiting read_char restores the
// terminal and throws RunAborted{hangup}; from then on nothing is drawn and
// every key read throws the same.
#pragma once

#include <deque>
#include <string>

#include "platform/decoder.h"
#include "platform/model_runtime.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/terminal_drawer.h"

namespace kovi {

class TerminalRuntime : public ModelRuntime {
 public:
  static constexpr int kEscTimeoutMs = 50;

  // Keys from in_fd, the screen to out_fd (both the terminal); with a
  // signal watch of its own or the program's, which must outlive it.
  TerminalRuntime(int in_fd, int out_fd, Files& files, SignalWatch* watch = nullptr);
  ~TerminalRuntime() override;

  // False with the reason when the terminal cannot be set up.
  bool start(std::string* error);
  // Gives the terminal back as it was (the program may then print on
  // standard error); safe to call more than once.
  void restore();

  int read_char() override;
  bool key_waiting() override;

 private:
  // Reads what the terminal sent; waits at most timeout_ms (-1: no limit).
  // False when the run cannot wait for keys any more.
  bool take_input(int timeout_ms);
  // Acts on the signals that came: a stop ends the run; true when a resize
  // or a return from a suspension asks for the screen to be drawn again.
  bool handle_signals();
  bool size_fits() const;
  [[noreturn]] void hang_up();
  // Draws the screen, or the request for a larger terminal (fits_ says which).
  void show();

  SignalWatch own_signals_;
  SignalWatch& signals_;
  int in_fd_;
  FdSink out_;
  TerminalModes modes_;
  TerminalDrawer drawer_;
  KeyDecoder decoder_{KeyDecoder::Mode::interactive};
  std::deque<int> codes_;
  bool started_ = false;
  bool ended_ = false;             // hung up or stopped: no more keys
  bool fits_ = true;               // the terminal is at least 80 by 25
  bool asked_to_enlarge_ = false;  // the request for a larger terminal shows
  bool input_gone_ = false;
};

}  // namespace kovi
