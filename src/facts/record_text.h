// The text form of fact-base records: one record per line, as the case file
// and the fact file write them, e.g. fact(["claimant","JANE Q. SAMPLE"]).
// Read by record_reader.h (into a fact base: fact_base_reader.h), written by
// record_writer.h.
#pragma once

#include "facts/fact_base_reader.h"  // IWYU pragma: export
#include "facts/record_reader.h"  // IWYU pragma: export
#include "facts/record_writer.h"  // IWYU pragma: export
