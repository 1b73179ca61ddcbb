#include "app/run.h"

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "app/decision_editor.h"
#include "app/exit_status.h"
#include "app/export.h"
#include "app/made_aside.h"
#include "app/reasons_file.h"
#include "app/review.h"
#include "app/write_decision.h"
#include "consult/case_file.h"
#include "consult/driver.h"
#include "consult/explain_keys.h"
#include "platform/keys.h"

namespace kovi {

namespace {

constexpr std::string_view kSeeTheDecision = "Press any key to see the decision.";
constexpr std::string_view kEditMessage = "Edit this decision and then press F10";

// The desk between compositions: how it runs, the earlier decision file,
// and the text of the decision editor once it has opened (what a stop
// keeps).
struct Desk {
  Context& ctx;
  DecisionWriting& how;
  EarlierDecision earlier;
  std::optional<std::string> held;
  // The files the edits of a draft were kept in, for the closing lines:
  // before a review changed an answer (stem + "D.BAK", numbered), and when
  // Esc saved the draft as composed (stem + "D.SAV").
  std::vector<std::string> edits_kept;
};

// How the editing of one draft ended.
enum class DraftEnd { written, failed, composed_again };

// F4 in the decision editor: when the draft was edited, the judge is asked
// first, with the name the edits will be kept in; they are kept there once
// an answer is changed, before the change replaces the draft. True when the
// review changed an answer: the draft is to be composed again.
bool review_from_desk(Context& ctx, const Draft& draft, const std::string& text,
                      std::vector<std::string>& edits_kept) {
  Runtime& rt = ctx.rt();
  const bool edits = text != draft.text;
  const std::string kept = rt.files().free_name(draft.stem + "D", ".BAK");
  if (edits &&
      !confirm(rt, "Your edits of the draft are kept in " + kept + ". Review answers? (Y/N)")) {
    return false;
  }
  const auto keep_edits = [&] {
    if (!edits) return true;
    std::string reason;
    if (std::optional<std::string> kept_as =
            rt.files().write_new(draft.stem + "D", ".BAK", text, &reason)) {
      edits_kept.push_back(std::move(*kept_as));
      return true;
    }
    confirm(rt, "The edits cannot be kept in " + kept + ": " + reason);
    return false;
  };
  return review_answers(ctx, keep_edits);
}

// The decision editor on the draft until the decision is written, the run
// ends without it, or a review changed an answer. A decision file that
// cannot be written: on the terminal, with nowhere to put the text, the
// editor opens again on it with the reason, and F10 tries again.
DraftEnd edit_until_written(Desk& desk, const Draft& draft, const DecisionReasons& reasons,
                            std::string* error) {
  Files& files = desk.ctx.rt().files();
  DeskView view{draft.text, std::string(kEditMessage), 0};
  if (desk.how.resumed_text) {
    view.text = std::move(*desk.how.resumed_text);
    desk.how.resumed_text.reset();
  }
  for (;;) {
    std::optional<std::string> abandoned_to;
    const EditResult edited = edit_decision(desk.ctx.rt(), draft, view, &abandoned_to);
    desk.held = edited.text;
    if (edited.end == EditEnd::exit_key) {
      view.text = edited.text;
      view.cursor = edited.cursor;
      if (review_from_desk(desk.ctx, draft, view.text, desk.edits_kept)) {
        return DraftEnd::composed_again;
      }
      continue;
    }
    // Abandoned: the draft as composed, the edits kept beside it.
    const std::string& text = edited.end == EditEnd::abandoned ? draft.text : edited.text;
    const DecisionWritten written = write_decision(files, draft, text, reasons, desk.earlier);
    if (written.end == DecisionWritten::End::written) {
      desk.how.closing = written.closing;
      if (abandoned_to) desk.edits_kept.push_back(std::move(*abandoned_to));
      for (const std::string& kept : desk.edits_kept) {
        desk.how.closing += "kovi: your edits of the draft kept in " + kept + "\n";
      }
      return DraftEnd::written;
    }
    if (written.end == DecisionWritten::End::failed || !desk.how.interactive) {
      if (error) {
        *error = written.end == DecisionWritten::End::failed
                     ? written.error
                     : save_to_temporary_folder(files, draft, text, written);
      }
      return DraftEnd::failed;
    }
    view.text = text;
    view.message = written.error + " - F10 tries again";
  }
}

// From this many records on, the reasons and the exhibit list are made on
// threads of their own while the draft and the fact file are written; a
// smaller case makes them in less time than starting the threads takes.
constexpr std::size_t kMadeAsideFrom = 10000;

// The desk over one composition after another, until the decision is
// written or cannot be.
bool desk_loop(Desk& desk, std::string* error) {
  for (;;) {
    // What the desk needs beside the draft, made while the draft and the
    // fact file are written (all of them only read the fact base, the
    // consultation's record and trace and the paragraphs left out): the
    // exhibit list of the .docx, and the reasons, which F2 in the editor
    // shows.
    const Context& made_from = desk.ctx;
    const bool aside = made_from.facts().size() >= kMadeAsideFrom;
    MadeAside<std::optional<DocxTable>> exhibits(
        [&made_from] { return exhibit_list(made_from.facts()); }, aside);
    MadeAside<std::string> reasons_text([&made_from] { return decision_reasons_text(made_from); },
                                        aside);
    std::optional<Draft> draft = write_draft(desk.ctx, error);
    if (!draft) return false;
    draft->exhibits = exhibits.take();
    const DecisionReasons reasons(desk.ctx, draft->stem, reasons_text.take());
    const DraftEnd end = edit_until_written(desk, *draft, reasons, error);
    if (end != DraftEnd::composed_again) return end == DraftEnd::written;
  }
}

}  // namespace

RunOutcome run_program(Context& ctx, RunMode mode) {
  ctx.rt().clear_window();
  RunOutcome outcome = run_consultation(ctx, mode);
  // Emptied without giving each record back: the process ends after the
  // run, and freeing a large case's records one by one would only make it
  // end later (the sanitized build frees them all the same).
  ctx.facts().leave_to_exit();
  return outcome;
}

RunOutcome run_consultation(Context& ctx, RunMode mode) {
  // A case file that cannot be read ends the run before anything is written.
  std::string error;
  if (!load_case_file(ctx.rt().files(), ctx.facts(), &error)) return {kStatusBadInput, error, {}};
  // A stopped consultation of the case may take the case file's place.
  std::optional<StoppedConsultation> taken;
  if (!take_up_stopped(ctx, mode.take_up, &taken, &error)) return {kStatusBadInput, error, {}};
  // The case file may be the fact file of an earlier run: the case is taken
  // up where it stood.
  ctx.take_up();

  // F2 and F3 explain the consultation wherever a key is read.
  const ExplainKeys explain(ctx);
  // Whether or not the consultation gets through, the desk works from what
  // the case record and the fact base hold.
  bool refused = false;
  consult(ctx, &refused);
  if (refused && mode.interactive) {
    // The refusal stays in sight until the judge has read it.
    ctx.rt().write_field(ctx.rt().get_cursor().row, 0, ctx.rt().window_size().cols, kSeeTheDecision);
    ctx.rt().set_cursor(ctx.rt().get_cursor().row, static_cast<int>(kSeeTheDecision.size()));
    read_key(ctx.rt());
  }

  DecisionWriting writing;
  writing.interactive = mode.interactive;
  if (taken) writing.resumed_text = taken->decision_text;
  if (!run_decision_desk(ctx, &error, &writing)) return {kStatusNotWritten, error, {}};
  if (taken) writing.closing += mark_taken_up(ctx.rt().files(), *taken);
  return {kStatusWritten, {}, writing.closing};
}

bool run_decision_desk(Context& ctx, std::string* error, DecisionWriting* writing) {
  DecisionWriting batch;
  Desk desk{ctx, writing != nullptr ? *writing : batch, {}, std::nullopt, {}};
  try {
    return desk_loop(desk, error);
  } catch (RunAborted& aborted) {
    // A stop outside the decision editor (the review, a question put again,
    // a file being written) keeps the text the editor last held; the
    // paragraph editors of the review leave nothing here.
    if (!aborted.edited_text) aborted.edited_text = std::move(desk.held);
    throw;
  } catch (const std::bad_alloc&) {
    // Memory ran out: the run ends as on a hang-up, with the text kept.
    throw RunAborted{RunAborted::Reason::out_of_memory, std::move(desk.held)};
  }
}

}  // namespace kovi
