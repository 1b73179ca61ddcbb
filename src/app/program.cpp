#include "app/program.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/resume.h"
#include "app/run.h"
#include "app/saving.h"
#include "app/stop_key.h"
#include "app/write_decision.h"
#include "base/wrap.h"
#include "consult/context.h"
#include "facts/case_record.h"
#include "facts/fact_base.h"
#include "facts/record_text.h"
#include "platform/keys.h"
#include "ui/windows.h"

namespace kovi {

namespace {

// The message window of a run that ends without its decision file.
constexpr int kMessageWidth = windows::kMessage.width - 2;  // inner width
constexpr std::string_view kMessageTitle = "KOVI";
constexpr std::string_view kDismiss = "Press any key to end.";
// The lines of the message the window holds besides the blank line and the
// dismissal; a longer message keeps its first and last lines.
constexpr std::size_t kMessageLines = kScreenRows - 4;
constexpr std::string_view kLeftOut = "...";

// After a stop that saved the fact base: how the case is taken up.
constexpr std::string_view kTakeUpHint =
    "kovi: run kovi again here to take the case up, or kovi --resume\n";

// Memory held back for saving what the run holds once memory runs out.
constexpr std::size_t kMemoryReserve = std::size_t{1} << 20;

// The message in lines of the window's width; when there are more than the
// window holds, the first and the last lines with "..." between, so that
// what failed and why both show.
std::vector<std::string> message_lines(std::string_view message) {
  // Each line cut at blanks where it can (a word longer than the width is
  // cut).
  std::vector<std::string> lines = wrap_text(message, static_cast<std::size_t>(kMessageWidth));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() > kMessageLines) {
    const std::size_t head = (kMessageLines - 1) / 2;
    const std::size_t tail = kMessageLines - 1 - head;
    std::vector<std::string> shown(lines.begin(), lines.begin() + static_cast<long>(head));
    shown.emplace_back(kLeftOut);
    shown.insert(shown.end(), lines.end() - static_cast<long>(tail), lines.end());
    lines = std::move(shown);
  }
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

// The line that says where a file saved on a stop went (`what` names it),
// or why it could not be saved: beside the case, or in the system's
// temporary folder after why not beside it, then `elsewhere`.
std::string saved_line(const Saved& saved, std::string_view what, std::string_view elsewhere) {
  if (!saved.name) return "kovi: " + saved.error + "\n";
  std::string line = "kovi: ";
  if (!saved.error.empty()) line += saved.error + "; ";
  line += what;
  line += " saved to " + *saved.name;
  if (saved.elsewhere) line += elsewhere;
  return line + "\n";
}

// Saves what a run that is ending holds, never over an existing file, and
// says what was saved: the fact base (when there is one: a run stopped
// while the case file was read holds nothing) and the text of the decision
// editor. Each goes to the system's temporary folder when it cannot go
// beside the case; a fact base saved there is taken up by using it as the
// case file.
std::string save_on_stop(Files& files, const FactBase& facts,
                         const std::optional<std::string>& edited_text) {
  std::string message;
  try {
    bool beside = false;
    if (!facts.empty()) {
      const Saved saved = save_fact_base_anywhere(files, facts);
      beside = saved.name && !saved.elsewhere;
      message += saved_line(saved, "the fact base",
                            std::string(": use it as ") + kCaseFileName + " to take the case up");
    }
    if (edited_text) {
      const Saved saved =
          save_new_anywhere(files, save_stem(files, facts) + "D", ".SAV", *edited_text);
      message += saved_line(saved, "the decision being edited", "");
    }
    // How the case is taken up where it stopped.
    if (beside) message += std::string(kTakeUpHint);
  } catch (const std::bad_alloc&) {
    message += "kovi: out of memory: what the run held could not be saved\n";
  }
  return message;
}

// The usage kovi --help prints: what the program reads and writes, the
// keys, the statuses.
constexpr std::string_view kUsage =
    "Usage: kovi [--help | --version | --resume]\n"
    "       kovi --export FILE\n"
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
    "  <stem>D.docx   the decision for a word processor\n"
    "  <stem>D.BAK    an earlier decision that the new one replaced\n"
    "The stem is the case number's first two characters and its characters from\n"
    "the seventh on: 86-ABC-123 gives 86-123F.KVI and 86-123D.KVI.\n"
    "\n"
    "kovi --export FILE writes the decision file FILE (86-123D.KVI, or one edited\n"
    "in another editor) as a document for a word processor beside it: FILE with\n"
    ".docx in place of its extension (86-123D.docx).\n"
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
    "the paragraph, Ctrl-Z undo, Esc abandon the changes. F4 in the decision\n"
    "editor reviews the answers given: Enter puts one again, and all that follows\n"
    "from it is worked out anew. The bottom line of the screen shows the keys\n"
    "that work. See also kovi(1).\n"
    "\n"
    "Stopped from outside (a hang-up, SIGTERM or SIGINT), it saves the fact base\n"
    "to <stem>F.SAV and a decision being edited to <stem>D.SAV (KOVIF.SAV and\n"
    "KOVID.SAV without a case number), never over an existing file; what the\n"
    "folder cannot take goes to $TMPDIR (else /tmp). Ctrl-C asks whether to\n"
    "stop; Y saves the same way. The next kovi on the terminal offers to take the\n"
    "stopped consultation up (when its <stem>F.SAV is newer than the case file);\n"
    "kovi --resume takes the newest up without asking, and its <stem>D.SAV opens\n"
    "in the decision editor. Once the decision is saved, the .SAV files taken up\n"
    "get .DONE added to their names.\n"
    "\n"
    "Exit status:\n"
    "  0    the decision file was written (with --export: its .docx)\n"
    "  1    the decision could not be written: a case value missing or a date that\n"
    "       cannot be read (the answers are saved to <stem>F.SAV), a case number\n"
    "       too short to name the files, a file that cannot be written, a terminal\n"
    "       that cannot be used, or memory ran out\n"
    "  2    the case file is missing or cannot be read, or a bad argument; with\n"
    "       --resume: no stopped consultation of the case to take up, or one that\n"
    "       cannot be read; with --export: FILE cannot be read, its .docx cannot\n"
    "       be written, or memory ran out\n"
    "  3    batch input ended before the decision was saved\n"
    "  4    blcase.kvi is open in another kovi in the same folder (it holds the\n"
    "       lock .blcase.kvi.lock); nothing was read or written\n"
    "  129  stopped from outside; what it held was saved to .SAV files\n"
    "  130  stopped with Ctrl-C; what it held was saved to .SAV files\n";

}  // namespace

Command parse_arguments(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return Command::consult;
  if (arguments.size() == 1 && arguments[0] == "--help") return Command::help;
  if (arguments.size() == 1 && arguments[0] == "--version") return Command::version;
  if (arguments.size() == 1 && arguments[0] == "--resume") return Command::resume;
  if (arguments.size() == 2 && arguments[0] == "--export" && !arguments[1].empty()) {
    return Command::export_docx;
  }
  return Command::refuse;
}

std::string_view usage_text() { return kUsage; }

std::string version_text() {
#ifdef KOVI_VERSION
  return "kovi " KOVI_VERSION "\n";
#else
  return "kovi\n";
#endif
}

ProgramEnd run_kovi(Runtime& rt, bool interactive, bool resume) {
  FactBase facts;
  const LeftToExit facts_left_to_exit(facts);  // the process ends after the run
  Context ctx{facts, rt};
  StopKey stop_key([&] { return fact_save_name(rt.files(), facts); });
  const ScopedKeyInterceptor stop_key_in_use(rt, stop_key);
  std::unique_ptr<char[]> reserve(new char[kMemoryReserve]);
  RunOutcome outcome;
  try {
    const TakeUp take_up = resume ? TakeUp::at_once : interactive ? TakeUp::offer : TakeUp::none;
    outcome = run_program(ctx, {interactive, take_up});
  } catch (const RunAborted& aborted) {
    reserve.reset();
    switch (aborted.reason) {
      case RunAborted::Reason::input_ended:
        return {kStatusInputEnded, "kovi: keyboard input ended\n"};
      case RunAborted::Reason::hangup:
        return {kStatusStopped, "kovi: stopped from outside\n" +
                                    save_on_stop(rt.files(), facts, aborted.edited_text)};
      case RunAborted::Reason::stop_key:
        return {kStatusStopKey, "kovi: stopped with Ctrl-C\n" +
                                    save_on_stop(rt.files(), facts, aborted.edited_text)};
      case RunAborted::Reason::out_of_memory:
        return {kStatusNotWritten,
                "kovi: out of memory\n" + save_on_stop(rt.files(), facts, aborted.edited_text)};
    }
    return {kStatusStopped, "kovi: stopped\n"};
  } catch (const std::bad_alloc&) {
    // Memory ran out outside an editor: what the run holds is saved as on a
    // hang-up, with the memory held back for it.
    reserve.reset();
    return {kStatusNotWritten, "kovi: out of memory\n" + save_on_stop(rt.files(), facts, {})};
  }
  if (outcome.status == kStatusWritten) return {kStatusWritten, outcome.closing};
  const std::string message = "kovi: " + outcome.message;
  if (interactive) show_message(rt, message);
  return {outcome.status, message + "\n"};
}

}  // namespace kovi
