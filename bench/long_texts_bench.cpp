// The long texts of a weighing of many X-ray readings: the list of their
// labels in term form (a third of a million labels on the 1M-exhibit case),
// its line kept in the consultation's trace and shown in the consultation
// window, and the trace wrapped into the reasons of the decision and given
// the report's stand-ins. Each must cost a walk of the text, not a copy of
// every row.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/wrap.h"
#include "consult/trace.h"
#include "facts/exhibits.h"
#include "platform/memory_runtime.h"
#include "platform/visible_text.h"
#include "ui/windows.h"

namespace kovi {
namespace {

// Labels as the weighing lists them: "DX-0", "DX-3", ...
std::vector<std::string> make_labels(int count) {
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) labels.push_back("DX-" + std::to_string(3 * i));
  return labels;
}

ExhibitStrings views_of(const std::vector<std::string>& labels) {
  ExhibitStrings views;
  views.reserve(labels.size());
  for (const std::string& label : labels) views.push_back(label);
  return views;
}

// The trace line of the list, as the weighing writes it.
std::string list_line(const ExhibitStrings& labels) {
  return ">> Considering following exhibits : " + exhibit_labels_term(labels, "\n");
}

void BM_LabelsTerm(benchmark::State& state) {
  const std::vector<std::string> labels = make_labels(static_cast<int>(state.range(0)));
  const ExhibitStrings views = views_of(labels);
  for (auto _ : state) benchmark::DoNotOptimize(exhibit_labels_term(views, "\n"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LabelsTerm)
    ->Arg(10'000)
    ->Arg(333'334)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The list's line written to the consultation window through the trace as
// the weighing writes it (the list taken as it is made): kept, its last rows
// wrapped for the window, and the screen written.
void BM_TraceOfTheList(benchmark::State& state) {
  const std::vector<std::string> labels = make_labels(static_cast<int>(state.range(0)));
  const ExhibitStrings views = views_of(labels);
  const WindowSpec& w = windows::kConsultation;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryRuntime rt;
    rt.open_window(w.number, w.screen_attr, w.frame_attr, "1234567890JANE Q. SAMPLE", w.row,
                   w.col, w.height, w.width);
    ConsultationTrace trace;
    trace.write(rt, ">> X-ray evidence.\n>> Considering following exhibits : ");
    std::string term = exhibit_labels_term(views, "\n");
    state.ResumeTiming();
    trace.write_taken(rt, std::move(term));
    trace.write(rt, ">> 333334 out of 333334 are positive.\n");
    benchmark::DoNotOptimize(trace.text().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TraceOfTheList)
    ->Arg(10'000)
    ->Arg(333'334)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The trace as the reasons hold it: wrapped at 78 columns, rows after the
// first indented by three, then given the report's stand-ins.
void BM_ReasonsOfTheTrace(benchmark::State& state) {
  const std::vector<std::string> labels = make_labels(static_cast<int>(state.range(0)));
  std::string trace = ">> X-ray evidence.\n" + list_line(views_of(labels));
  for (int i = 0; i < 40; ++i) trace += ">> A trace line of the consultation, of some words.\n";
  for (auto _ : state) {
    std::string report;
    report.reserve(trace.size() + trace.size() / 16 + 65536);
    append_wrapped_text(report, trace, 78, 3);
    benchmark::DoNotOptimize(visible_report(std::move(report)));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReasonsOfTheTrace)
    ->Arg(10'000)
    ->Arg(333'334)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace kovi

BENCHMARK_MAIN();
