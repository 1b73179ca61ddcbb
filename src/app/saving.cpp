/*
 * Chooses a stem whose names the folder accepts and writes saves under it to new files. Writing
 * goes through save_new, which reports in Saved; the fallback is a second call with the temporary
 * folder put before the base. A set name, not an empty error, means success.
 */
#include "app/saving.h"

#include "app/write_decision.h"
#include "facts/case_record.h"
#include "facts/record_text.h"

namespace kovi {

namespace {

// The longest name made from a stem: a numbered rescue, "D10000.SAV".
constexpr std::string_view kLongestSuffix = "F10000.SAV";

}  // namespace

// One test covers the shorter names too: if 86-123F10000.SAV fits, so does 86-123D.SAV.
std::string usable_stem(Files& files, const std::string& stem) {
  if (files.name_fits(stem + std::string(kLongestSuffix))) return stem;
  return std::string(kNoStem);
}

std::string save_stem(Files& files, const FactBase& facts) {
  if (std::optional<std::string> case_number = case_value(facts, "case_number")) {
    // A case number under six characters gives no stem and ends at kNoStem, like a missing one.
    if (std::optional<std::string> stem = file_stem(*case_number)) {
      return usable_stem(files, *stem);
    }
  }
  return std::string(kNoStem);
}

std::string fact_save_name(Files& files, const FactBase& facts) {
  return files.free_name(save_stem(files, facts) + "F", ".SAV");
}

Saved save_new(Files& files, const std::string& base, std::string_view extension,
               std::string_view content) {
  Saved saved;
  const std::string ext(extension);
  saved.name = files.write_new(base, ext, content, &saved.reason);
  if (!saved.name) saved.error = base + ext + ": " + saved.reason;
  return saved;
}

Saved save_new_anywhere(Files& files, const std::string& base, std::string_view extension,
                        std::string_view content) {
  Saved beside = save_new(files, base, extension, content);
  const std::optional<std::string> temporary = files.temporary_folder();
  if (beside.name || !temporary) return beside;
  Saved last = save_new(files, *temporary + base, extension, content);
  // The first error is kept after a successful fallback, so that the caller can say why the file
  // is elsewhere.
  last.error = last.name ? beside.error : beside.error + "; " + last.error;
  last.elsewhere = last.name.has_value();
  return last;
}

Saved save_fact_base_anywhere(Files& files, const FactBase& facts) {
  return save_new_anywhere(files, save_stem(files, facts) + "F", ".SAV", format_fact_base(facts));
}

}  // namespace kovi
