#include "app/resume.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "app/decision_editor.h"
#include "app/saving.h"
#include "base/date_words.h"
#include "base/trim.h"
#include "facts/case_record.h"
#include "facts/record_text.h"

namespace kovi {

namespace {

constexpr std::string_view kSaveExtension = ".SAV";
constexpr std::string_view kDone = ".DONE";
// A D.SAV written more than this after the F.SAV was not written by the
// same stop.
constexpr long long kSameStopSeconds = 60;

using Save = std::pair<std::string, FileTime>;

// The stem's saves of that kind, the newest first; with newer_than, only
// those changed after it.
std::vector<Save> saves_newest_first(Files& files, const std::string& stem, char kind,
                                     std::optional<FileTime> newer_than) {
  std::vector<Save> saves;
  for (const std::string& name : files.names_starting(stem + kind)) {
    if (!is_save_name(name, stem, kind)) continue;
    const std::optional<FileTime> time = files.modified(name);
    if (!time || (newer_than && *time <= *newer_than)) continue;
    saves.emplace_back(name, *time);
  }
  std::sort(saves.begin(), saves.end(),
            [](const Save& a, const Save& b) { return a.second > b.second; });
  return saves;
}

// The D.SAV the stop that saved the F.SAV wrote, when it wrote one.
void find_decision_text(Files& files, const std::string& stem, StoppedConsultation& stopped) {
  FileTime before = stopped.saved;
  // Written after the F.SAV: not older than it.
  before.nanoseconds -= 1;
  const std::vector<Save> texts = saves_newest_first(files, stem, 'D', before);
  // The oldest of those written with it: the next stop's comes later.
  if (texts.empty()) return;
  const Save& text = texts.back();
  if (text.second.seconds > stopped.saved.seconds + kSameStopSeconds) return;
  std::string ignored;
  stopped.decision_text = files.read(text.first, &ignored);
  if (stopped.decision_text) stopped.decision_file = text.first;
}

StoppedConsultation stopped_of(Files& files, const std::string& stem, const Save& facts) {
  StoppedConsultation stopped;
  stopped.fact_file = facts.first;
  stopped.saved = facts.second;
  find_decision_text(files, stem, stopped);
  return stopped;
}

// The records of the F.SAV, read as a case file.
std::optional<FactBase> read_save(Files& files, const std::string& name, std::string* error) {
  FactBaseReader reader;
  std::string reason;
  if (!files.read_pieces(
          name, [&](std::string_view piece) { return reader.add(piece); }, &reason)) {
    if (error) *error = name + ": " + reason;
    return std::nullopt;
  }
  ParseError parse_error;
  std::optional<FactBase> loaded = reader.finish(&parse_error);
  if (!loaded && error) *error = describe_parse_error(name, parse_error);
  return loaded;
}

// "December 25, 2026 at 22:58", in local time.
std::string time_words(const FileTime& time) {
  const auto seconds = static_cast<time_t>(time.seconds);
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "an unknown date";
  const Date date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  std::string clock = std::to_string(local.tm_hour) + ":";
  if (local.tm_min < 10) clock += '0';
  clock += std::to_string(local.tm_min);
  return date_words(date).value_or("an unknown date") + " at " + clock;
}

std::string trimmed_case_number(const FactBase& facts) {
  return std::string(trim_trailing_blanks(case_value(facts, "case_number").value_or("")));
}

// A file taken up gets ".DONE" appended; the line that says so.
std::string mark_done(Files& files, const std::string& name) {
  std::string error;
  const std::optional<std::string> done =
      files.rename_new(name, name + std::string(kDone), "", &error);
  if (!done) return "kovi: " + name + ", taken up, could not be renamed: " + error + "\n";
  return "kovi: " + name + ", taken up, renamed " + *done + "\n";
}

// What a save must be newer than to be offered: the case file, and the
// decision file of the case (a save older than the last decision written
// was left behind by then).
std::optional<FileTime> offer_after(Files& files, const std::string& stem) {
  std::optional<FileTime> after = files.modified(kCaseFileName);
  const std::optional<FileTime> decision = files.modified(stem + "D.KVI");
  if (after && decision && *decision > *after) after = decision;
  return after;
}

// A save to take up, and its records.
struct Offer {
  StoppedConsultation stopped;
  FactBase facts;
};

// The newest save worth offering: newer than the case file and the case's
// decision file, readable, this case's, and holding more than the case file
// (a copy of it, saved by a stop at the first question, has nothing to take
// up).
std::optional<Offer> worth_offering(Context& ctx, const std::string& stem,
                                    const std::string& case_number) {
  Files& files = ctx.rt().files();
  const std::optional<FileTime> after = offer_after(files, stem);
  if (!after) return std::nullopt;
  // Written out only when there is a save to set beside it.
  std::optional<std::string> case_records;
  for (const Save& save : saves_newest_first(files, stem, 'F', after)) {
    std::optional<FactBase> saved = read_save(files, save.first, nullptr);
    if (!saved || trimmed_case_number(*saved) != case_number) continue;
    if (!case_records) case_records = format_fact_base(ctx.facts());
    if (format_fact_base(*saved) == *case_records) continue;
    return Offer{stopped_of(files, stem, save), std::move(*saved)};
  }
  return std::nullopt;
}

}  // namespace

bool is_save_name(std::string_view name, const std::string& stem, char kind) {
  if (!name.starts_with(stem) || name.size() < stem.size() + 1 + kSaveExtension.size()) {
    return false;
  }
  name.remove_prefix(stem.size());
  if (name.front() != kind || !name.ends_with(kSaveExtension)) return false;
  const std::string_view number = name.substr(1, name.size() - 1 - kSaveExtension.size());
  for (const char c : number) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

std::optional<StoppedConsultation> newest_stopped(Files& files, const std::string& stem,
                                                  std::optional<FileTime> newer_than) {
  const std::vector<Save> saves = saves_newest_first(files, stem, 'F', newer_than);
  if (saves.empty()) return std::nullopt;
  return stopped_of(files, stem, saves.front());
}

std::string take_up_question(std::string_view case_number, const StoppedConsultation& stopped) {
  return "A stopped consultation of " + std::string(case_number) + " was saved in " +
         stopped.fact_file + " on " + time_words(stopped.saved) + ": take it up? (Y/N)";
}

bool take_up_stopped(Context& ctx, TakeUp how, std::optional<StoppedConsultation>* taken,
                     std::string* error) {
  if (how == TakeUp::none) return true;
  Files& files = ctx.rt().files();
  const std::string case_number = trimmed_case_number(ctx.facts());
  const std::string stem = save_stem(files, ctx.facts());
  std::optional<Offer> found;
  if (how == TakeUp::offer) {
    found = worth_offering(ctx, stem, case_number);
    if (!found || !confirm(ctx.rt(), take_up_question(case_number, found->stopped))) return true;
  } else {
    std::optional<StoppedConsultation> newest = newest_stopped(files, stem, std::nullopt);
    if (!newest) {
      if (error) {
        *error = "--resume: no stopped consultation of " + case_number +
                 " is saved in this folder (" + stem + "F.SAV)";
      }
      return false;
    }
    std::optional<FactBase> saved = read_save(files, newest->fact_file, error);
    if (!saved) return false;
    found = Offer{std::move(*newest), std::move(*saved)};
  }
  ctx.facts().clear();
  ctx.facts().append(std::move(found->facts));
  *taken = std::move(found->stopped);
  return true;
}

std::string mark_taken_up(Files& files, const StoppedConsultation& taken) {
  std::string lines = mark_done(files, taken.fact_file);
  if (taken.decision_file) lines += mark_done(files, *taken.decision_file);
  return lines;
}

}  // namespace kovi
