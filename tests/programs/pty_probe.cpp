// A small program on the interactive run time, run by the terminal tests
// under a pseudo-terminal. It opens two windows like the consultation's and
// answers keys:
//   q       ends normally (exit 0)
//   n       changes nothing
//   p       writes "P" at the cursor
//   Esc     writes "E"
//   k       crashes (abort)
//   0, s    writes "[s]" (an extended key and its scan code)
//   other   writes "<code>"
// A hang-up or stop signal restores the terminal, prints "probe: hangup" on
// standard error and exits with status 4.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/posix_files.h"
#include "platform/runtime.h"
#include "platform/terminal_runtime.h"

int main() {
  kovi::PosixFiles files;
  kovi::TerminalRuntime rt(STDIN_FILENO, STDOUT_FILENO, files);
  std::string error;
  if (!rt.start(&error)) {
    std::fprintf(stderr, "probe: %s\n", error.c_str());
    return 2;
  }
  try {
    rt.open_window(5, 27, 7, "Probe", 0, 0, 13, 80);
    rt.write("ready");
    rt.open_window(1, 49, 73, "Keys", 14, 0, 11, 80);
    for (;;) {
      const int c = rt.read_char();
      if (c == 'q') break;
      if (c == 'n') continue;
      if (c == 'p') {
        rt.write("P");
      } else if (c == 27) {
        rt.write("E");
      } else if (c == 'k') {
        std::abort();
      } else if (c == 0) {
        rt.write("[" + std::to_string(rt.read_char()) + "]");
      } else {
        rt.write("<" + std::to_string(c) + ">");
      }
    }
  } catch (const kovi::RunAborted& aborted) {
    rt.restore();
    std::fprintf(stderr, "probe: %s\n",
                 aborted.reason == kovi::RunAborted::Reason::hangup ? "hangup" : "input ended");
    return 4;
  }
  rt.restore();
  return 0;
}
