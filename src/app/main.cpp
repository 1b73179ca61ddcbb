// kovi: the command line, and the run time it runs on (the terminal when
// standard input and output are both terminals, batch mode otherwise).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/export.h"
#include "app/program.h"
#include "platform/batch_runtime.h"
#include "platform/posix_files.h"
#include "platform/terminal_runtime.h"

namespace {

void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// The run on the terminal; the terminal is given back before the message.
int run_interactive(kovi::Files& files) {
  kovi::TerminalRuntime rt(STDIN_FILENO, STDOUT_FILENO, files);
  std::string error;
  if (!rt.start(&error)) {
    rt.restore();
    print(stderr, "kovi: the terminal cannot be used: " + error + "\n");
    return kovi::kStatusNotWritten;
  }
  const kovi::ProgramEnd end = kovi::run_kovi(rt, true);
  rt.restore();
  print(stderr, end.message);
  return end.status;
}

int run_batch(kovi::Files& files) {
  kovi::BatchRuntime rt(STDIN_FILENO, STDOUT_FILENO, files);
  std::string error;
  if (!rt.start(&error)) {
    print(stderr, "kovi: " + error + "\n");
    return kovi::kStatusNotWritten;
  }
  const kovi::ProgramEnd end = kovi::run_kovi(rt, false);
  print(stderr, end.message);
  return end.status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const kovi::Command command = kovi::parse_arguments(arguments);
  switch (command) {
    case kovi::Command::help:
      print(stdout, kovi::usage_text());
      return kovi::kStatusWritten;
    case kovi::Command::version:
      print(stdout, kovi::version_text());
      return kovi::kStatusWritten;
    case kovi::Command::refuse: {
      std::string refused = "kovi: the arguments are not understood:";
      for (std::string_view argument : arguments) refused += " " + std::string(argument);
      print(stderr, refused + "\n\n");
      print(stderr, kovi::usage_text());
      return kovi::kStatusBadInput;
    }
    case kovi::Command::consult:
    case kovi::Command::export_docx:
      break;
  }
  // Output to a reader that has gone (a closed pipe) fails like any other
  // write instead of ending the run: the screen output of batch mode is a
  // by-product, and the run goes on to write its files and its exit status.
  std::signal(SIGPIPE, SIG_IGN);
  kovi::PosixFiles files;
  if (command == kovi::Command::export_docx) {
    const kovi::ExportEnd end = kovi::export_decision(files, std::string(arguments[1]));
    print(stdout, end.out);
    print(stderr, end.err);
    return end.status;
  }
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return run_interactive(files);
  return run_batch(files);
}
