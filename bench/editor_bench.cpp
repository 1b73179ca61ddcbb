// Processing time of the full-screen editor per key on a 10,000-line text,
// in the decision's editing window, keys read from the in-memory run time.
// Each key's time runs from the read of its first code to the read of the
// next key, so it covers acting on the key and redrawing the window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/decoder.h"
#include "platform/memory_runtime.h"
#include "ui/editor.h"

namespace kovi {
namespace {

// The bytes a terminal sends for the keys used here.
namespace kb {
constexpr std::string_view down = "\x1b[B";
constexpr std::string_view up = "\x1b[A";
constexpr std::string_view right = "\x1b[C";
constexpr std::string_view home = "\x1b[H";
constexpr std::string_view end = "\x1b[F";
constexpr std::string_view pgdn = "\x1b[6~";
constexpr std::string_view ctrl_left = "\x1b[1;5D";
constexpr std::string_view ctrl_right = "\x1b[1;5C";
constexpr std::string_view ctrl_home = "\x1b[1;5H";
constexpr std::string_view ctrl_end = "\x1b[1;5F";
constexpr std::string_view backspace = "\x7f";
constexpr std::string_view f10 = "\x1b[21~";
constexpr std::string_view ctrl_b = "\x02";
constexpr std::string_view ctrl_y = "\x19";
constexpr std::string_view ctrl_z = "\x1a";
}  // namespace kb
using Clock = std::chrono::steady_clock;

// Notes the time of every code read.
class TimedRuntime : public MemoryRuntime {
 public:
  int read_char() override {
    reads.push_back(Clock::now());
    return MemoryRuntime::read_char();
  }
  std::vector<Clock::time_point> reads;
};

// 10,000 lines of a decision: paragraphs of 9 filled lines and a blank line.
const std::string& long_text() {
  static const std::string text = [] {
    const std::string line =
        "The Claimant worked for twelve years in the coal mines of the county, ";
    std::string out;
    for (int i = 0; i < 10000; ++i) {
      if (i > 0) out += '\n';
      if (i % 10 != 9) out += line.substr(0, 40 + i % 30);
    }
    return out;
  }();
  return text;
}

std::string repeat(std::string_view keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

// Runs the editor over the long text with the cursor at start: the prefix
// keys untimed, then the timed keys (count of them), then F10. Reports the
// time per timed key.
void run_keys_on(benchmark::State& state, const std::string& text, std::size_t start,
                 const std::string& prefix, const std::string& timed, int count) {
  const std::size_t prefix_codes = decode_batch(prefix).size();
  const std::size_t timed_codes = decode_batch(timed).size();
  EditRequest request;
  request.text = text;
  request.left_header = "Suggested decision";
  request.right_header = "86-123D.KVI";
  request.message = "Edit this decision and then press F10";
  request.start = start;
  request.help_file = "BLHELP.KVI";
  for (auto _ : state) {
    TimedRuntime rt;
    rt.open_window(2, 23, 78, "Edit the decision before saving", 0, 0, 24, 80);
    rt.reads.reserve(prefix_codes + timed_codes + 4);
    rt.push_keys(prefix + timed + std::string(kb::f10));
    const EditResult result = edit_text(rt, request);
    benchmark::DoNotOptimize(result.text.data());
    const auto span = rt.reads[prefix_codes + timed_codes] - rt.reads[prefix_codes];
    state.SetIterationTime(std::chrono::duration<double>(span).count() / count);
  }
  state.SetLabel("per key");
}

void run_keys(benchmark::State& state, std::size_t start, const std::string& prefix,
              const std::string& timed, int count) {
  run_keys_on(state, long_text(), start, prefix, timed, count);
}

constexpr int kKeys = 2000;
// The offset of line 5000, in the middle of the text.
std::size_t middle() {
  const std::string& text = long_text();
  std::size_t offset = 0;
  for (int line = 0; line < 5000; ++line) offset = text.find('\n', offset) + 1;
  return offset;
}

void BM_CursorDown(benchmark::State& state) {
  run_keys(state, 0, "", repeat(kb::down, kKeys), kKeys);
}
void BM_CursorMixedMoves(benchmark::State& state) {
  const std::string moves = std::string(kb::down) + std::string(kb::right) +
                            std::string(kb::ctrl_right) + std::string(kb::end) +
                            std::string(kb::up) + std::string(kb::home) + std::string(kb::down) +
                            std::string(kb::ctrl_left);
  run_keys(state, middle(), "", repeat(moves, kKeys / 8), kKeys);
}
void BM_PageDown(benchmark::State& state) {
  run_keys(state, 0, "", repeat(kb::pgdn, 400), 400);
}
void BM_TextStartAndEnd(benchmark::State& state) {
  const std::string jump = std::string(kb::ctrl_end) + std::string(kb::ctrl_home);
  run_keys(state, middle(), "", repeat(jump, kKeys / 2), kKeys);
}
void BM_TypeCharacter(benchmark::State& state) {
  run_keys(state, middle() + 20, "", repeat("x", kKeys), kKeys);
}
void BM_EnterThenBackspace(benchmark::State& state) {
  std::string pair(1, '\r');  // Enter
  pair += kb::backspace;
  run_keys(state, middle() + 20, "", repeat(pair, kKeys / 2), kKeys);
}
void BM_DeleteLine(benchmark::State& state) {
  run_keys(state, middle(), "", repeat(kb::ctrl_y, kKeys), kKeys);
}
void BM_UndoTyping(benchmark::State& state) {
  run_keys(state, middle() + 20, repeat("x", kKeys), repeat(kb::ctrl_z, kKeys), kKeys);
}
void BM_UndoDeleteLine(benchmark::State& state) {
  run_keys(state, middle(), repeat(kb::ctrl_y, kKeys), repeat(kb::ctrl_z, kKeys), kKeys);
}
void BM_RefillParagraph(benchmark::State& state) {
  // Ctrl-B on a nine-line paragraph, then Ctrl-Z to unfill it again.
  const std::string pair = std::string(kb::ctrl_b) + std::string(kb::ctrl_z);
  run_keys(state, middle() + 20, "", repeat(pair, kKeys / 2), kKeys);
}

// Typing characters into one line that grows to state.range(0) characters,
// against typing as many characters over lines of 70 (an Enter after each
// 70): a key costs what the window shows, not the length of its line.
void BM_TypeIntoOneLine(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  run_keys_on(state, "", 0, "", repeat("x", count), count);
}
void BM_TypeOverShortLines(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const std::string line = repeat("x", 70) + "\r";
  // The Enters count as keys too: the time is per key of either kind.
  run_keys_on(state, "", 0, "", repeat(line, count / 70), count / 70 * 71);
}
// The same on a line that holds tabs: each key also walks the tabs before
// the cursor.
void BM_TypeIntoOneLineWithTabs(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  run_keys_on(state, "", 0, "", repeat("\tx", count / 2), count / 2 * 2);
}

// Opening the editor on the long text and ending it at once with F10: the
// lines are built and joined again once.
void BM_OpenAndEnd(benchmark::State& state) {
  EditRequest request;
  request.text = long_text();
  for (auto _ : state) {
    MemoryRuntime rt;
    rt.open_window(2, 23, 78, "Edit the decision before saving", 0, 0, 24, 80);
    rt.push_keys(kb::f10);
    const EditResult result = edit_text(rt, request);
    benchmark::DoNotOptimize(result.text.data());
  }
}

BENCHMARK(BM_OpenAndEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorDown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorMixedMoves)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextStartAndEnd)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeCharacter)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterThenBackspace)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteLine)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoTyping)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoDeleteLine)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillParagraph)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeIntoOneLine)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(400'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeOverShortLines)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(400'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeIntoOneLineWithTabs)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kovi

BENCHMARK_MAIN();
