#include "app/program.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/write_decision.h"
#include "base/utf8.h"
#include "consult/context.h"
#include "facts/case_record.h"
#include "facts/fact_base.h"
#include "facts/record_text.h"
#include "ui/windows.h"

namespace kovi {

namespace {

// The message window of a run that ends without its decision file.
constexpr int kMessageWidth = windows::kMessage.width - 2;  // inner width
constexpr std::string_view kMessageTitle = "KOVI";
constexpr std::string_view kDismiss = "Press any key to end.";

// What stands for the stem of the saved files when the case gives none.
constexpr std::string_view kNoStem = "KOVI";

// The message cut into lines of the window's width.
std::vector<std::string> message_lines(std::string_view message) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= message.size()) {
    std::size_t end = message.find('\n', start);
    if (end == std::string_view::npos) end = message.size();
    std::string_view line = message.substr(start, end - start);
    do {
      lines.emplace_back(utf8::substr(line, 0, kMessageWidth));
      line = line.substr(std::min(line.size(), utf8::offset_of(line, kMessageWidth)));
    } while (!line.empty());
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Shows the message in a window over the screen until a key is pressed.
void show_message(Runtime& rt, std::string_view message) {
  std::vector<std::string> lines = message_lines(message);
  lines.emplace_back();
  lines.emplace_back(kDismiss);
  const int height = std::min(static_cast<int>(lines.size()) + 2, kScreenRows);
  const WindowSpec& w = windows::kMessage;
  rt.open_window(w.number, w.screen_attr, w.frame_attr, kMessageTitle, (kScreenRows - height) / 2,
                 (kScreenCols - w.width) / 2, height, w.width);
  for (int row = 0; row < height - 2; ++row) {
    rt.write_field(row, 0, kMessageWidth, lines[static_cast<std::size_t>(row)]);
  }
  rt.set_cursor(height - 3, static_cast<int>(kDismiss.size()));
  try {
    if (rt.read_char() == 0) rt.read_char();
  } catch (const RunAborted&) {
    // Ended from outside while the message was shown: it goes to standard
    // error all the same.
  }
  rt.remove_window();
}

// The stem of the saved files: the stem of the decision files, else "KOVI".
std::string save_stem(const FactBase& facts) {
  if (std::optional<std::string> case_number = case_value(facts, "case_number")) {
    if (std::optional<std::string> stem = file_stem(*case_number)) return *stem;
  }
  return std::string(kNoStem);
}

// Saves what a run stopped from outside holds, never over an existing file,
// and says what was saved.
std::string save_on_stop(Runtime& rt, const FactBase& facts,
                         const std::optional<std::string>& edited_text) {
  const std::string stem = save_stem(facts);
  std::string message;
  auto save = [&](const std::string& base, std::string_view content, std::string_view what) {
    std::string error;
    if (std::optional<std::string> name = rt.files().write_new(base, ".SAV", content, &error)) {
      message += "kovi: " + std::string(what) + " saved to " + *name + "\n";
    } else {
      message += "kovi: " + base + ".SAV: " + error + "\n";
    }
  };
  save(stem + "F", format_fact_base(facts), "the fact base");
  if (edited_text) save(stem + "D", *edited_text, "the decision being edited");
  return message;
}

}  // namespace

Command parse_arguments(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return Command::consult;
  if (arguments.size() == 1 && arguments[0] == "--help") return Command::help;
  if (arguments.size() == 1 && arguments[0] == "--version") return Command::version;
  return Command::refuse;
}

std::string_view usage_text() {
  return "Usage: kovi [--help | --version]\n"
         "\n"
         "Drafts a Decision and Order on a black-lung benefits claim. Run it without\n"
         "arguments in the folder that holds the case file blcase.kvi. It asks what the\n"
         "case file does not settle and writes these files into that folder:\n"
         "  SUGGESTN.KVI   the draft decision as composed\n"
         "  <stem>F.KVI    the fact file: everything the consultation recorded; it can\n"
         "                 serve as the case file of a later run\n"
         "  <stem>D.KVI    the decision as edited and saved\n"
         "  <stem>R.KVI    the reasons: the route, each conclusion with what settled it\n"
         "                 and its citation, the weighing, the answers, the trace\n"
         "The stem is the case number's first two characters and its characters from\n"
         "the seventh on: 86-ABC-123 gives 86-123F.KVI and 86-123D.KVI.\n"
         "\n"
         "With a terminal on standard input and output the consultation runs on the\n"
         "screen. Otherwise (batch mode) the keys are read from standard input as the\n"
         "bytes a terminal sends, and the trace of the consultation goes to standard\n"
         "output.\n"
         "\n"
         "Keys: the arrows, Home, End, PgUp and PgDn move; Enter picks the menu item\n"
         "under the cursor (in a menu of several choices it marks or unmarks it) and\n"
         "confirms a line; a letter or digit picks the item it begins; F10 ends a menu\n"
         "of several choices and ends editing; Esc leaves a question unanswered. F2\n"
         "shows why a question is asked (in the decision editor: the reasons), F3 the\n"
         "whole trace; Esc or the same key closes the window. In the editor: F1 help\n"
         "(BLHELP.KVI), Ins insert or overwrite, Ctrl-Y delete the line, Ctrl-B refill\n"
         "the paragraph, Ctrl-Z undo, Esc abandon the changes. The bottom line of the\n"
         "screen shows the keys that work. See also kovi(1).\n"
         "\n"
         "Stopped from outside (a hang-up, SIGTERM or SIGINT), it saves the fact base\n"
         "to <stem>F.SAV and a decision being edited to <stem>D.SAV (KOVIF.SAV and\n"
         "KOVID.SAV without a case number), never over an existing file.\n"
         "\n"
         "Exit status:\n"
         "  0    the decision file was written\n"
         "  1    the decision could not be written: a case value missing, a case\n"
         "       number too short to name the files, or a file that cannot be written\n"
         "  2    the case file is missing or cannot be read, or a bad argument\n"
         "  3    batch input ended before the decision was saved\n"
         "  129  stopped from outside; what it held was saved to .SAV files\n";
}

std::string version_text() {
#ifdef KOVI_VERSION
  return "kovi " KOVI_VERSION "\n";
#else
  return "kovi\n";
#endif
}

ProgramEnd run_kovi(Runtime& rt, bool interactive) {
  FactBase facts;
  Context ctx{facts, rt};
  RunOutcome outcome;
  try {
    outcome = run_program(ctx);
  } catch (const RunAborted& aborted) {
    if (aborted.reason == RunAborted::Reason::input_ended) {
      return {kStatusInputEnded, "kovi: keyboard input ended\n"};
    }
    return {kStatusStopped,
            "kovi: stopped from outside\n" + save_on_stop(rt, facts, aborted.edited_text)};
  }
  if (outcome.status == kStatusWritten) return {};
  const std::string message = "kovi: " + outcome.message;
  if (interactive) show_message(rt, message);
  return {outcome.status, message + "\n"};
}

}  // namespace kovi
