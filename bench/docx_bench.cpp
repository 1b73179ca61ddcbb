// The decision as a .docx: the typical road's decision (the golden text of
// the end-to-end tests) made into the bytes of the package, as the decision
// writer does beside each decision file, and its steps alone; then a
// decision of about a megabyte (the body repeated) for the rate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "document/decision_layout.h"
#include "document/docx.h"
#include "document/zip.h"

namespace {

// An unopened file raises no error here: the stream yields nothing and the result is an empty
// string, so the caller has to check the size.
std::string typical_road_decision() {
  std::ifstream in(KOVI_SOURCE_DIR "/tests/e2e/golden/typical-road.decision", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string decision = text.str();
  // Replaces each occurrence of mark in place. The search resumes at the start of the inserted
  // value, so a value must not contain its own mark or the loop would never end.
  const auto put = [&](const std::string& mark, const std::string& value) {
    for (std::size_t at = decision.find(mark); at != std::string::npos;
         at = decision.find(mark, at)) {
      decision.replace(at, mark.size(), value);
    }
  };
  // Fixed dates keep the text, and so the work measured, the same on every run.
  put("@TODAY@", "December 22, 2026");
  put("@MONTH@", "December");
  put("@YEAR@", "2026");
  return decision;
}

// The part before "Counsel:" appears once and the rest is appended until the text reaches
// 1,048,576 bytes, so it overshoots by less than one body. The golden text must contain
// "Counsel:", since substr throws on npos.
std::string large_decision() {
  const std::string decision = typical_road_decision();
  const std::size_t body = decision.find("Counsel:");
  std::string text = decision;
  while (text.size() < (1 << 20)) text += decision.substr(body);
  return text;
}

// The rate counts bytes of the text passed in, not of the output made from it. Call it after the
// timing loop, when iterations() is final.
void set_bytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_TypicalRoadDocx(benchmark::State& state) {
  const std::string text = typical_road_decision();
  // An empty or cut-short text stops here: after SkipWithError the loop below runs no iterations.
  if (text.size() < 1000) state.SkipWithError("the golden decision was not found");
  std::size_t size = 0;
  for (auto _ : state) {
    std::optional<std::string> docx = kovi::decision_docx(text);
    benchmark::DoNotOptimize(docx->data());
    size = docx->size();
  }
  // A plain counter, not a rate: the package size from the last iteration.
  state.counters["docx_bytes"] = static_cast<double>(size);
  set_bytes(state, text);
}
BENCHMARK(BM_TypicalRoadDocx)->Unit(benchmark::kMicrosecond);

void BM_TypicalRoadLayout(benchmark::State& state) {
  const std::string text = typical_road_decision();
  for (auto _ : state) {
    kovi::DecisionLayout layout = kovi::read_decision_layout(text);
    benchmark::DoNotOptimize(layout.body.data());
  }
  set_bytes(state, text);
}
BENCHMARK(BM_TypicalRoadLayout)->Unit(benchmark::kMicrosecond);

void BM_TypicalRoadDocumentXml(benchmark::State& state) {
  const std::string text = typical_road_decision();
  for (auto _ : state) {
    std::string xml = kovi::decision_document_xml(text);
    benchmark::DoNotOptimize(xml.data());
  }
  set_bytes(state, text);
}
BENCHMARK(BM_TypicalRoadDocumentXml)->Unit(benchmark::kMicrosecond);

void BM_Crc32(benchmark::State& state) {
  // Built before the loop, so only the checksum is timed, and the rate is per byte of XML.
  const std::string xml = kovi::decision_document_xml(large_decision());
  for (auto _ : state) benchmark::DoNotOptimize(kovi::crc32(xml));
  set_bytes(state, xml);
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMicrosecond);

void BM_LargeDecisionDocx(benchmark::State& state) {
  const std::string text = large_decision();
  for (auto _ : state) {
    std::optional<std::string> docx = kovi::decision_docx(text);
    benchmark::DoNotOptimize(docx->data());
  }
  set_bytes(state, text);
}
BENCHMARK(BM_LargeDecisionDocx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
