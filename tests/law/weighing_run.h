// Running one weighing of the medical exhibits over a small case record in
// the in-memory run time, with scripted keys, and checking what it leaves
// against one row of a weighing's table of cases.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/reflow.h"
#include "consult/context.h"
#include "law/weighing.h"
#include "platform/memory_runtime.h"
#include "platform/runtime.h"
#include "support/key_bytes.h"

namespace kovi::evidence_test {

// A mark left by an earlier rule, so that a test can see whether the
// weighing puts its own mark in front of it or behind it.
inline const Finding kEarlierMark{"miner_dead"};

// What the consultation window shows after a paragraph was edited.
inline const std::string kInput = ">> Your input will be included in the Decision.\n";

// F10 accepts the paragraph in the text window.
inline const std::string kAccept(key_bytes::f10);

// The conflict paragraph is accepted, the judge answers, the paragraph of
// the answer is accepted.
inline std::string judge_answers(char answer) {
  return kAccept + answer + kAccept;
}

// The echo of the judge's answer to the question.
inline std::string answered(std::string_view answer, std::string_view question) {
  return "** You answered " + std::string(answer) + " to the question:\n   " +
         std::string(question) + "\n";
}

// One row of a weighing's table.
struct WeighingCase {
  std::string name;
  std::vector<Strings> records;
  std::string keys;
  std::optional<Counts> counts;  // nullopt: the selection fails
  bool established;
  std::string trace;
  Strings paragraphs;  // logtext names, newest first
  // Lines of the selection paragraph, for a weighing that writes one.
  std::optional<Strings> selection_text = std::nullopt;
};

// Failures name the case.
inline void PrintTo(const WeighingCase& c, std::ostream* os) {
  *os << c.name;
}

// Where a weighing that gives up puts its ruleexists mark.
enum class MarkPlace { front, end };

// One weighing: its rule and steps, the finding it marks on failure, and the
// name of its selection paragraph (empty when it writes none).
struct Weighing {
  bool (*rule)(Inquiry&);
  std::optional<ExhibitList> (*select)(Inquiry&);
  Counts (*count)(const ExhibitList&);
  std::string_view finding;
  MarkPlace mark;
  std::string_view selection_paragraph = {};
};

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

inline WeighingRun run_weighing(const std::vector<Strings>& records, std::string_view keys,
                                bool (*rule)(Inquiry&)) {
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
inline std::optional<Counts> select_and_count(const std::vector<Strings>& records,
                                              const Weighing& weighing) {
  FactBase facts;
  MemoryRuntime rt;
  open_consultation_window(rt);
  load_case(facts, records);
  Context ctx{facts, rt};
  std::optional<ExhibitList> exhibits = weighing.select(ctx);
  if (!exhibits) return std::nullopt;
  return weighing.count(*exhibits);
}

// Runs the weighing's rule over the case and checks the keys it read, the
// trace, the conclusion, the paragraphs and the marks it left; then checks
// the counts of the selection and counting steps on their own.
inline void expect_weighing(const WeighingCase& c, const Weighing& weighing) {
  const WeighingRun run = run_weighing(c.records, c.keys, weighing.rule);

  EXPECT_FALSE(run.ran_out_of_keys) << "the weighing waited for an unscripted key";
  EXPECT_FALSE(run.keys_left) << "a scripted answer was never asked for";
  EXPECT_EQ(run.transcript, c.trace);
  EXPECT_EQ(run.established, c.established);
  EXPECT_EQ(run.paragraphs, c.paragraphs);

  // A weighing that gives up leaves its mark, in front of the earlier marks
  // or behind them; the mark is what keeps the catalogue question of the
  // finding from being put.
  std::vector<Strings> marks{kEarlierMark};
  if (!c.established) {
    const Strings own{std::string(weighing.finding)};
    if (weighing.mark == MarkPlace::front) {
      marks.insert(marks.begin(), own);
    } else {
      marks.push_back(own);
    }
  }
  EXPECT_EQ(run.marks, marks);

  if (c.selection_text) {
    EXPECT_EQ(run.facts.first_logtext(weighing.selection_paragraph),
              paragraph_text(*c.selection_text));
  }

  const std::optional<Counts> counts = select_and_count(c.records, weighing);
  ASSERT_EQ(counts.has_value(), c.counts.has_value());
  if (counts) {
    EXPECT_EQ(counts->total, c.counts->total);
    EXPECT_EQ(counts->positive, c.counts->positive);
  }
}

}  // namespace kovi::evidence_test
