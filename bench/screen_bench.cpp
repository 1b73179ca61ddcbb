// Bytes the interactive terminal sends, counted with the drawer writing into
// a buffer, on a screen like the consultation's: the text window (5) in the
// upper 13 rows, bright cyan on blue (27) in a light grey frame (7), full of
// a paragraph; the consultation window (1) in the lower 11 rows, blue on cyan
// (49) in a bright blue on red frame (73), full of trace lines; and a menu
// (81) over both.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/screen_model.h"
#include "platform/terminal_drawer.h"

namespace {

kovi::ScreenModel consultation_screen() {
  kovi::ScreenModel screen;
  screen.open_window(5, 27, 7, "Decision text", 0, 0, 13, 80);
  for (int i = 0; i < 11; ++i) {
    screen.write("The claimant has established by a preponderance of the evidence that he ");
    screen.write(i < 10 ? "has\n" : "has");
  }
  screen.open_window(1, 49, 73, "86-BLA-1234  JANE Q. SAMPLE", 14, 0, 11, 80);
  for (int i = 0; i < 10; ++i) {
    screen.write(">> The miner worked 12 years in coal-mine employment (exhibit DX-");
    screen.write(std::to_string(i));
    screen.write(").\n");
  }
  screen.open_window(81, 112, 112, "", 8, 20, 6, 40);
  screen.write_field(0, 1, 36, "Is the x-ray evidence positive ?");
  screen.write_field(2, 1, 36, "yes");
  screen.write_field(3, 1, 36, "no");
  screen.set_field_attr(2, 0, 38, 7);
  return screen;
}

// A key that only moves the cursor (Down, Up in a menu or the editor).
void BM_CursorMoveKey(benchmark::State& state) {
  kovi::ScreenModel screen = consultation_screen();
  kovi::TerminalDrawer drawer;
  std::string first = drawer.frame(screen);
  benchmark::DoNotOptimize(first.data());
  std::size_t bytes = 0;
  std::int64_t keys = 0;
  for (auto _ : state) {
    screen.set_cursor(keys % 2 == 0 ? 3 : 2, 1);
    std::string out = drawer.frame(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
    ++keys;
  }
  state.counters["bytes_per_key"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CursorMoveKey);

// A key that moves the menu bar: two fields recoloured, the cursor moved.
void BM_MenuBarKey(benchmark::State& state) {
  kovi::ScreenModel screen = consultation_screen();
  kovi::TerminalDrawer drawer;
  std::string first = drawer.frame(screen);
  benchmark::DoNotOptimize(first.data());
  std::size_t bytes = 0;
  std::int64_t keys = 0;
  for (auto _ : state) {
    const int from = keys % 2 == 0 ? 2 : 3;
    const int to = 5 - from;
    screen.set_field_attr(from, 0, 38, 112);
    screen.set_field_attr(to, 0, 38, 7);
    screen.set_cursor(to, 1);
    std::string out = drawer.frame(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
    ++keys;
  }
  state.counters["bytes_per_key"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MenuBarKey);

// Everything sent again (the start, a resize).
void BM_FullRedraw(benchmark::State& state) {
  const kovi::ScreenModel screen = consultation_screen();
  kovi::TerminalDrawer drawer;
  std::size_t bytes = 0;
  for (auto _ : state) {
    drawer.invalidate();
    std::string out = drawer.frame(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_redraw"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRedraw);

}  // namespace

BENCHMARK_MAIN();
