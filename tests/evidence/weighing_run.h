// Running one weighing of the medical exhibits over a small case record in
// the in-memory run time, with scripted keys, and collecting what it leaves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "evidence/weighing.h"
#include "screen/memory_runtime.h"
#include "screen/runtime.h"

namespace kovi::evidence_test {

// A mark left by an earlier rule, so that a test can see whether the
// weighing puts its own mark in front of it or behind it.
inline const Finding kEarlierMark{"miner_dead"};

inline void load_case(FactBase& facts, const std::vector<Strings>& records) {
  facts.add_end(make_ruleexists(kEarlierMark));
  for (const Strings& record : records) facts.add_end(make_fact(record));
}

inline void open_consultation_window(MemoryRuntime& rt) {
  rt.open_window(1, 49, 73, "1234567890JANE Q. SAMPLE", 13, 0, 11, 80);
}

struct WeighingRun {
  bool established = false;
  bool ran_out_of_keys = false;  // the weighing waited for a key that was not scripted
  bool keys_left = false;        // some scripted key was never read
  std::string transcript;
  Strings paragraphs;          // names of the logtext records, front to end
  std::vector<Strings> marks;  // ruleexists records, front to end
  FactBase facts;
};

template <typename Rule>
WeighingRun run_weighing(const std::vector<Strings>& records, std::string_view keys, Rule rule) {
  WeighingRun run;
  MemoryRuntime rt;
  open_consultation_window(rt);
  load_case(run.facts, records);
  rt.push_keys(keys);
  Context ctx{run.facts, rt};
  try {
    run.established = rule(ctx);
  } catch (const RunAborted&) {
    run.ran_out_of_keys = true;
  }
  run.keys_left = rt.keys_left();
  run.transcript = rt.transcript();
  for (const Record& r : run.facts.records(Kind::logtext)) run.paragraphs.emplace_back(r.at(0));
  for (const Record& r : run.facts.records(Kind::ruleexists)) run.marks.push_back(r.strings());
  return run;
}

// The selection and counting steps alone, on a fresh copy of the case
// record; nullopt when the selection fails.
template <typename Select, typename Count>
std::optional<Counts> select_and_count(const std::vector<Strings>& records, Select select,
                                       Count count) {
  FactBase facts;
  MemoryRuntime rt;
  open_consultation_window(rt);
  load_case(facts, records);
  Context ctx{facts, rt};
  std::optional<Strings> exhibits = select(ctx);
  if (!exhibits) return std::nullopt;
  return count(facts, *exhibits);
}

}  // namespace kovi::evidence_test
