// Reflow of decision paragraphs: the stock paragraphs of the findings
// section, each joined into one line and ended by a blank line, repeated to
// about one megabyte of text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/lists.h"
#include "base/reflow.h"
#include "law/suggestions.h"

namespace {

std::string decision_paragraphs(std::size_t at_least) {
  std::string text;
  while (text.size() < at_least) {
    for (const kovi::Suggestion& s : kovi::all_suggestions()) {
      text += kovi::join_with_blank(s.lines);
      text += "\n\n";
    }
  }
  return text;
}

void BM_ReflowText(benchmark::State& state) {
  const std::string text = decision_paragraphs(1 << 20);
  for (auto _ : state) {
    std::string out = kovi::reflow_text(text);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReflowText)->Unit(benchmark::kMillisecond);

// The same text already reflowed, as the editor's refill meets it.
void BM_ReflowReflowedText(benchmark::State& state) {
  const std::string text = kovi::reflow_text(decision_paragraphs(1 << 20));
  for (auto _ : state) {
    std::string out = kovi::reflow_text(text);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReflowReflowedText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
