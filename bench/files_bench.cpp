// Replacing a large file in a folder of the disk (under $TMPDIR, else /tmp;
// put it on the disk to be measured: on tmpfs an fsync costs nothing): the
// fact file of a large case written over the one of the round before, in
// the pieces the fact file writer gives, as the run does it (the new file
// synced, renamed over the old one, the folder synced). The old file's
// blocks are freed on the closer's thread, outside the time measured, as
// they are outside the run's path.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/posix_files.h"

namespace kovi {
namespace {

void BM_ReplaceLargeFile(benchmark::State& state) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string folder = std::string(tmpdir != nullptr ? tmpdir : "/tmp") + "/kovi-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no folder for the files");
    return;
  }
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string piece(PosixFiles::kPieceSize, 'f');
  const auto content = [&](const PieceSink& put) {
    for (std::size_t done = 0; done < size; done += piece.size()) {
      if (!put(piece)) return false;
    }
    return true;
  };
  PosixFiles files(folder, "");
  std::string error;
  files.write_atomic_pieces("86-123F.KVI", content, &error);  // the round before
  for (auto _ : state) {
    if (!files.write_atomic_pieces("86-123F.KVI", content, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    files.finish_closing();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  unlink((folder + "/86-123F.KVI").c_str());
  rmdir(folder.c_str());
}
BENCHMARK(BM_ReplaceLargeFile)
    ->Arg(std::int64_t{1} << 20)
    ->Arg(std::int64_t{64} << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kovi

BENCHMARK_MAIN();
