// The program as its entry runs it: one consultation on a run time, and how
// the run ends. A run stopped from outside (a hang-up, SIGTERM or SIGINT) saves what
// it holds first: the fact base to the stem and "F.SAV" and, when the
// decision editor was open, its text to the stem and "D.SAV", never over an
// existing file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/exit_status.h"
#include "platform/runtime.h"

namespace kovi {

struct ProgramEnd {
  int status = kStatusWritten;
  // What goes to standard error once the terminal is restored; "" for none.
  // Each line ends in "\n".
  std::string message;
};

// What the command line asks for. The consultation itself takes no argument;
// export_docx is `--export FILE`, FILE being the second argument; resume is
// `--resume`, the consultation with the newest stopped one of the case taken
// up without asking.
enum class Command { consult, resume, help, version, export_docx, refuse };
Command parse_arguments(const std::vector<std::string_view>& arguments);
// The text of --help: what the program reads and writes, the keys, the exit
// statuses.
std::string_view usage_text();
// The text of --version, ended by "\n".
std::string version_text();

// Runs the whole program on the run time. In interactive mode a run that
// ends without its decision file shows its message in a window first, until
// a key is pressed; a stopped consultation of the case newer than the case
// file is offered there. resume: the newest one is taken up without asking.
ProgramEnd run_kovi(Runtime& rt, bool interactive, bool resume = false);

}  // namespace kovi
