// Reading the case file "blcase.kvi" into the fact base.
#pragma once

#include <string>

#include "facts/fact_base.h"
#include "platform/runtime.h"

namespace kovi {

// Appends the records of the case file to the fact base in file order. On
// failure nothing is added and the error names the file and the reason (for
// a bad line: the line, the column and what was expected).
bool load_case_file(Files& files, FactBase& facts, std::string* error);

}  // namespace kovi
