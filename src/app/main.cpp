// kovi: the command line, and the run time it runs on (the terminal when
// standard input and output are both terminals, batch mode otherwise).
// First of all the stop signals are watched and descriptors 0 to 2 are
// made sure of (a closed one is opened on /dev/null: a closed standard input
// is input that has ended); only then is anything else opened.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/export.h"
#include "app/program.h"
#include "facts/case_record.h"
#include "platform/batch_runtime.h"
#include "platform/case_lock.h"
#include "platform/heap_growth.h"
#include "platform/posix_files.h"
#include "platform/signals.h"
#include "platform/terminal_runtime.h"
#include "platform/visible_text.h"

namespace {

void print(std::FILE* stream, std::string_view text) {
  const std::string shown = kovi::visible_message(text);
  std::fwrite(shown.data(), 1, shown.size(), stream);
  std::fflush(stream);
}

// Descriptors 0 to 2 that are closed are opened on /dev/null, so that no
// file the program opens takes the place of a standard stream.
void open_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// What is wrong with arguments that are refused, in one line.
std::string refusal(const std::vector<std::string_view>& arguments) {
  const std::string_view first = arguments.front();
  if (first == "--export") {
    if (arguments.size() < 2 || arguments[1].empty()) {
      return "--export needs the decision file to write as a .docx: kovi --export FILE";
    }
    return "--export takes one FILE, not " + std::to_string(arguments.size() - 1) +
           ": kovi --export FILE";
  }
  for (const std::string_view option : {"--help", "--version", "--resume"}) {
    if (first == option) return std::string(option) + " takes no other argument";
  }
  std::string refused = "unknown argument \"" + std::string(first) + "\"";
  if (!first.starts_with('-')) {
    refused += " (kovi is run without arguments in the folder of blcase.kvi)";
  }
  return refused;
}

// The run on the terminal; the terminal is given back before the message.
int run_interactive(kovi::Files& files, kovi::SignalWatch& signals, bool resume) {
  kovi::TerminalRuntime rt(STDIN_FILENO, STDOUT_FILENO, files, &signals);
  std::string error;
  if (!rt.start(&error)) {
    rt.restore();
    print(stderr, "kovi: the terminal cannot be used: " + error + "\n");
    return kovi::kStatusNotWritten;
  }
  const kovi::ProgramEnd end = kovi::run_kovi(rt, true, resume);
  rt.restore();
  print(stderr, end.message);
  return end.status;
}

int run_batch(kovi::Files& files, kovi::SignalWatch& signals, bool resume) {
  kovi::BatchRuntime rt(STDIN_FILENO, STDOUT_FILENO, files, &signals);
  std::string error;
  if (!rt.start(&error)) {
    print(stderr, "kovi: " + error + "\n");
    return kovi::kStatusNotWritten;
  }
  const kovi::ProgramEnd end = kovi::run_kovi(rt, false, resume);
  print(stderr, end.message);
  return end.status;
}

// What the process sets up first: the standard streams open, and the heap
// growing in large steps (a large case is loaded on several threads).
void set_up_process() {
  open_standard_streams();
  kovi::grow_heap_in_large_steps();
}

}  // namespace

int main(int argc, char** argv) {
  kovi::SignalWatch signals;
  signals.install_handlers();
  set_up_process();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const kovi::Command command = kovi::parse_arguments(arguments);
  switch (command) {
    case kovi::Command::help:
      print(stdout, kovi::usage_text());
      return kovi::kStatusWritten;
    case kovi::Command::version:
      print(stdout, kovi::version_text());
      return kovi::kStatusWritten;
    case kovi::Command::refuse:
      print(stderr, "kovi: " + refusal(arguments) + "\nkovi --help shows the usage\n");
      return kovi::kStatusBadInput;
    case kovi::Command::consult:
    case kovi::Command::resume:
    case kovi::Command::export_docx:
      break;
  }
  // Output to a reader that has gone (a closed pipe) fails like any other
  // write instead of ending the run: the screen output of batch mode is a
  // by-product, and the run goes on to write its files and its exit status.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  if (!signals.open_pipe(&error)) {
    print(stderr, "kovi: " + error + "\n");
    return kovi::kStatusNotWritten;
  }
  kovi::PosixFiles files;
  files.watch_stops(&signals);
  if (command == kovi::Command::export_docx) {
    const kovi::ExportEnd end = kovi::export_decision(files, std::string(arguments[1]));
    print(stdout, end.out);
    print(stderr, end.err);
    signals.ignore_stops();
    return end.status;
  }
  // One run at a time in a case folder, from before the case file is read
  // to the end of the run; a second run ends at once, having written
  // nothing.
  kovi::CaseLock lock(".", kovi::kCaseFileName);
  pid_t holder = 0;
  if (lock.take(&holder) == kovi::CaseLock::State::taken) {
    std::string refused = std::string("kovi: ") + kovi::kCaseFileName + " is open in another kovi";
    if (holder > 0) refused += " (process " + std::to_string(holder) + ")";
    print(stderr, refused + "\n");
    signals.ignore_stops();
    return kovi::kStatusCaseOpen;
  }
  // What a run killed outright left behind in this folder.
  files.remove_stale_temporaries();
  const bool resume = command == kovi::Command::resume;
  const int status = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)
                         ? run_interactive(files, signals, resume)
                         : run_batch(files, signals, resume);
  // The run is over and has said how: a stop now changes nothing.
  signals.ignore_stops();
  return status;
}
