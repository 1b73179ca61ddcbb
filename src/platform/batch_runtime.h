// Batch mode: keys from standard input as the bytes a terminal sends
// (decoded without timing: ESC [ and ESC O always begin a sequence), the
// screen kept in memory only, and every text written to the screen with
// write() also sent to standard output, unchanged and in order (field writes
// are not). When the input ends while a key is wanted, read_char throws
// RunAborted{input_ended}; on SIGHUP, SIGTERM or SIGINT it throws
// RunAborted{hangup}. Standard output is written through the signal watch,
// so a reader that takes nothing does not keep a stop waiting.
#pragma once

#include <deque>
#include <string>

#include "platform/decoder.h"
#include "platform/model_runtime.h"
#include "platform/signals.h"
#include "platform/terminal_drawer.h"

namespace kovi {

class BatchRuntime : public ModelRuntime {
 public:
  // With a watch of its own, or with the program's (already watching the
  // stop signals), which must outlive it.
  BatchRuntime(int in_fd, int out_fd, Files& files, SignalWatch* watch = nullptr);

  // Watches the stop signals; false with the reason when it cannot.
  bool start(std::string* error);
  SignalWatch& signals() { return signals_; }

  int read_char() override;
  bool key_waiting() override;

 protected:
  void write_screen(std::string_view text) override;

 private:
  // Waits for input (timeout_ms -1: no limit) and decodes it; at the end of
  // the input the held bytes are settled.
  void take_input(int timeout_ms);
  void check_signals();

  SignalWatch own_signals_;
  SignalWatch& signals_;
  int in_fd_;
  FdSink out_;
  KeyDecoder decoder_{KeyDecoder::Mode::batch};
  std::deque<int> codes_;
  bool input_ended_ = false;
};

}  // namespace kovi
