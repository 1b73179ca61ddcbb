// Weighing the medical exhibits of a large case file: the three rules run in
// turn (X-ray, ventilatory, blood gas) over a case record of N exhibit
// records, with every paragraph accepted by F10. The readings are mostly
// "1,2     " X-rays, all positive, so each weighing ends in "all" and no
// question is put. The weighing must stay linear in the number of records.
#include <benchmark/benchmark.h>

#include <string>

#include "consult/context.h"
#include "law/weighing.h"
#include "platform/memory_runtime.h"

namespace kovi {
namespace {

constexpr std::string_view kF10 = "\x1b[21~";

// A mix of the three kinds of exhibit: 90% X-ray readings by "1,2     "
// readers, 4% by other readers, 4% ventilatory studies, 2% blood gas studies.
FactBase make_case(int records) {
  FactBase facts;
  facts.add_end(make_fact({"case_number", "1234567890"}));
  facts.add_end(make_fact({"claimant", "JANE Q. SAMPLE"}));
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 50) {
      case 0:
      case 1:
        facts.add_end(make_fact({"ventilatory_evidence", "CX-" + n, "3.10", "85", "GOOD", "GOOD",
                                 "YES", "2.2", "60", "YES"}));
        break;
      case 2:
        facts.add_end(make_fact({"blood_gas_evidence", "EX-" + n, "62", "38", "rest", "", "YES"}));
        break;
      case 3:
        facts.add_end(make_fact({"x_ray_evidence", "DX-" + n, "0/1", "2       "}));
        break;
      case 4:
        facts.add_end(
            make_fact({"x_ray_evidence", "DX-" + std::to_string(i - 1), "1/0", "        "}));
        break;
      default:
        facts.add_end(make_fact({"x_ray_evidence", "DX-" + n, i % 2 ? "1/1" : "2/1", "1,2     "}));
        break;
    }
  }
  return facts;
}

void BM_WeighAllExhibits(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  FactBase facts = make_case(records);
  for (auto _ : state) {
    state.PauseTiming();
    MemoryRuntime rt;
    rt.open_window(1, 49, 73, "1234567890JANE Q. SAMPLE", 13, 0, 11, 80);
    rt.push_keys(std::string(kF10) + std::string(kF10) + std::string(kF10));
    Context ctx{facts, rt};
    state.ResumeTiming();

    const bool x_ray = positive_x_ray_evidence_rule(ctx);
    const bool ventilatory = positive_ventilatory_evidence_rule(ctx);
    const bool blood_gas = positive_blood_gas_evidence_rule(ctx);

    state.PauseTiming();
    if (!x_ray || !ventilatory || !blood_gas || rt.keys_left()) {
      state.SkipWithError("the weighing did not end in \"all\" for every kind");
    }
    // The paragraphs of this run go, so that the next run starts afresh.
    facts.remove_kind(Kind::logtext);
    state.ResumeTiming();
  }
  state.SetComplexityN(records);
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_WeighAllExhibits)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The counting step alone over the X-ray list: each selected reading is
// judged by itself.
void BM_CountPositiveXRays(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const FactBase facts = make_case(records);
  MemoryRuntime rt;
  rt.open_window(1, 49, 73, "1234567890JANE Q. SAMPLE", 13, 0, 11, 80);
  FactBase scratch = facts;
  Context ctx{scratch, rt};
  const ExhibitList exhibits = select_x_ray_exhibits(ctx).value_or(ExhibitList{});
  for (auto _ : state) {
    benchmark::DoNotOptimize(count_positive_x_rays(exhibits));
  }
  state.SetComplexityN(records);
}
BENCHMARK(BM_CountPositiveXRays)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace kovi

BENCHMARK_MAIN();
