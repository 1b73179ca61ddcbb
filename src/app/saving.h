// Saving what a run holds to new files beside the case, never over an
// existing file: the stem those files take, and the fact base saved as a
// case file to take up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"
#include "platform/runtime.h"

namespace kovi {

// What stands for the stem when the case gives none, or one whose names the
// folder refuses as too long.
inline constexpr std::string_view kNoStem = "KOVI";

// The stem itself when the folder takes every name made from it (the longest
// is a numbered .SAV or .BAK name), else "KOVI".
std::string usable_stem(Files& files, const std::string& stem);
// The stem of the case's files: the usable stem of the case number, else
// "KOVI".
std::string save_stem(Files& files, const FactBase& facts);

// The name the fact base would be saved to now: stem + "F.SAV", or the
// first numbered one that is free.
std::string fact_save_name(Files& files, const FactBase& facts);

struct Saved {
  std::optional<std::string> name;  // the file written
  std::string error;                // else the name tried and the reason
  std::string reason;               // and the reason alone
  bool elsewhere = false;           // written to the temporary folder
};
// Writes content to base + extension, numbered when taken.
Saved save_new(Files& files, const std::string& base, std::string_view extension,
               std::string_view content);
// The same, and when it cannot go beside the case (a disk that stays full,
// a folder that cannot be written), to the system's temporary folder as a
// last resort. `error` then says why it is not beside the case (and, when
// the last resort failed too, why that failed); `elsewhere` says that the
// name is in the temporary folder.
Saved save_new_anywhere(Files& files, const std::string& base, std::string_view extension,
                        std::string_view content);
// The fact base, in the fact file's form, to stem + "F.SAV", or else to
// the temporary folder (save_new_anywhere).
Saved save_fact_base_anywhere(Files& files, const FactBase& facts);

}  // namespace kovi
