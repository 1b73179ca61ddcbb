// The typical road as the program runs it, in memory: run_kovi on a
// MemoryRuntime with the case file of examples/typical-road and its answers
// (the keys of a whole consultation, the decision editor left with F10).
// The run covers loading the case file, the consultation with its record
// and trace, composing the decision, the fact file, the decision file and
// the reasons beside it. The reasons alone are timed too: the report of the
// finished consultation, composed and written to its file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "consult/case_file.h"
#include "consult/context.h"
#include "consult/driver.h"
#include "consult/reasons.h"
#include "platform/memory_runtime.h"

namespace kovi {
namespace {

std::string example(const std::string& name) {
  std::ifstream in(std::string(KOVI_BENCH_EXAMPLES) + "/typical-road/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void BM_TypicalRoad(benchmark::State& state) {
  const std::string case_file = example("blcase.kvi");
  const std::string keys = example("answers.keys");
  if (case_file.empty() || keys.empty()) {
    state.SkipWithError("examples/typical-road not found");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    MemoryRuntime rt;
    rt.memory_files().put("blcase.kvi", case_file);
    rt.push_keys(keys);
    state.ResumeTiming();
    const ProgramEnd end = run_kovi(rt, false);
    benchmark::DoNotOptimize(end.status);
    if (end.status != 0) state.SkipWithError("the run did not write its decision");
  }
}
BENCHMARK(BM_TypicalRoad)->Unit(benchmark::kMicrosecond);

// The reasons of the typical road: composed from the record of a finished
// consultation and written, as the decision writer does.
void BM_TypicalRoadReasons(benchmark::State& state) {
  MemoryRuntime rt;
  rt.memory_files().put("blcase.kvi", example("blcase.kvi"));
  // The keys of the consultation, without the decision editor's F10.
  std::string keys = example("answers.keys");
  keys.resize(keys.size() - 5);
  rt.push_keys(keys);
  FactBase facts;
  Context ctx{facts, rt};
  std::string error;
  if (!load_case_file(rt.files(), facts, &error) || !consult(ctx)) {
    state.SkipWithError("the consultation did not get through");
    return;
  }
  for (auto _ : state) {
    const std::string text = reasons_report(ctx.record(), facts, ctx.trace().text());
    rt.files().write_atomic("86-123R.KVI", text, &error);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(rt.memory_files().get("86-123R.KVI").size());
}
BENCHMARK(BM_TypicalRoadReasons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kovi

BENCHMARK_MAIN();
