// Reading, writing and matching a large fact base in the record text form:
// a case file of 1,000,000 fact records (about 60 MB) with the caption
// fields and a mix of X-ray readings, ventilatory studies and blood gas
// studies.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "facts/fact_base.h"
#include "facts/helper_threads.h"
#include "facts/record_text.h"

namespace kovi {
namespace {

constexpr std::size_t kRecords = 1'000'000;

std::string pad(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Records first to first + count - 1 of the case file: the caption fields,
// then the exhibits, one kind after another in turns; now and then a value
// with a quote or a backslash to escape.
FactBase make_case(std::size_t first, std::size_t count) {
  FactBase facts;
  const std::vector<Strings> caption = {
      {"case_number", "85-XYZ-0042"},
      {"owcp_number", "000-00-0000"},
      {"claimant", pad("JANE Q. SAMPLE", 30)},
      {"miner", pad("JOHN R. SAMPLE", 30)},
      {"date_claim_filed", "061579  "},
      {"date_of_death", "021077  "},
      {"years_cme_claimed", "27"},
      {"employer", pad("EXAMPLE COAL COMPANY", 30)},
      {"claimant_counsel", pad("A. B. ADVOCATE, ESQ.", 30)},
      {"director_counsel", "C. D. SOLICITOR, ESQ."},
      {"employer_counsel", "E. F. DEFENDER, ESQ."},
      {"place_of_hearing", "SAMPLETOWN, STATE"},
      {"date_of_hearing", "101584  "},
      {"judge", std::string(30, ' ')},
  };
  for (std::size_t i = first; i < caption.size() && i < first + count; ++i) {
    facts.add_end(make_fact(caption[i]));
  }
  const char* const readings[] = {"0/0", "1/0", "1/1", "2/1", "0/1", "3/3"};
  const char* const quals[] = {"1,2     ", "1       ", "2       ", "        "};
  const char* const ratings[] = {"GOOD", "FAIR", "POOR"};
  for (std::size_t i = std::max(first, caption.size()); i < first + count; ++i) {
    const std::string exhibit = "DX-" + std::to_string(100 + i % 900);
    switch (i % 3) {
      case 0:
        facts.add_end(make_fact({"x_ray_evidence", exhibit, readings[i % 6], quals[i % 4]}));
        break;
      case 1:
        facts.add_end(make_fact({"ventilatory_evidence", exhibit, std::to_string(2 + i % 3),
                                 std::to_string(60 + i % 40), ratings[i % 3], ratings[(i / 3) % 3],
                                 i % 5 ? "YES" : "NO", i % 100 == 1 ? "dr. \"smith\" C:\\" : "", "",
                                 i % 2 ? "YES" : "NO"}));
        break;
      default:
        facts.add_end(make_fact({"blood_gas_evidence", exhibit, std::to_string(50 + i % 40),
                                 std::to_string(30 + i % 20), "", "", i % 4 ? "NO" : "YES"}));
        break;
    }
  }
  return facts;
}

// The case file's text, made once for all benchmarks, a slice of records at
// a time so that making it leaves no large fact base behind in the peak
// resident size that the reading benchmark measures.
const std::string& case_text() {
  static const std::string text = [] {
    std::string out;
    out.reserve(kRecords * 70);
    constexpr std::size_t kSlice = 10'000;
    for (std::size_t first = 0; first < kRecords; first += kSlice) {
      const FactBase slice = make_case(first, kSlice);
      for (const Record& r : slice.records(Kind::fact)) {
        append_record(out, r);
        out.push_back('\n');
      }
    }
    return out;
  }();
  return text;
}

long max_rss_bytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// Reading the text into a fact base, as loading the case file does: in
// pieces of 256 KB, as the file comes, each record into the base's own
// storage; on the helper threads the machine gives, or on that many.
FactBase load(const std::string& text, std::optional<unsigned> threads = std::nullopt) {
  FactBaseReader reader(threads.value_or(helper_threads()));
  constexpr std::size_t kPiece = 256 * 1024;
  for (std::size_t at = 0; at < text.size(); at += kPiece) {
    reader.add(std::string_view(text).substr(at, kPiece));
  }
  return std::move(*reader.finish(nullptr));
}

// The case file's text in a file of its own (under $TMPDIR, else /tmp),
// opened for reading; removed at once, so that it goes with the process.
int case_file() {
  static const int fd = [] {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/records_bench.XXXXXX";
    const int file = mkstemp(path.data());
    if (file < 0) return -1;
    unlink(path.c_str());
    const std::string& text = case_text();
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = write(file, text.data() + at, text.size() - at);
      if (n <= 0) return -1;
      at += static_cast<std::size_t>(n);
    }
    return file;
  }();
  return fd;
}

// Reading the case file as loading it does on more than one core: each part
// read with pread by the thread that reads its lines.
FactBase load_placed(int fd, std::uint64_t size, unsigned threads) {
  FactBaseReader reader(threads);
  const FactBaseReader::ReadAt read = [fd](std::uint64_t offset, char* to, std::size_t count,
                                           std::string*) {
    while (count > 0) {
      const ssize_t n = pread(fd, to, count, static_cast<off_t>(offset));
      if (n <= 0) return false;
      to += n;
      count -= static_cast<std::size_t>(n);
      offset += static_cast<std::uint64_t>(n);
    }
    return true;
  };
  reader.read_at(size, read, {}, nullptr);
  return std::move(*reader.finish(nullptr));
}

// The argument: the helper threads. 0: the text read as it comes in one
// thread (pieces from memory); more: the case file read at places (pread,
// from the page cache, so the system's copying is counted).
void BM_ReadRecords(benchmark::State& state) {
  const std::string& text = case_text();
  const auto threads = static_cast<unsigned>(state.range(0));
  const int fd = threads > 0 ? case_file() : -1;
  if (threads > 0 && fd < 0) {
    state.SkipWithError("the case file could not be written");
    return;
  }
  for (auto _ : state) {
    const FactBase facts = threads == 0 ? load(text, 0) : load_placed(fd, text.size(), threads);
    benchmark::DoNotOptimize(facts.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

// The same text as it comes, in pieces from memory, cut into parts that
// the helper threads read (how a text that is not a regular file is read).
void BM_ReadRecordsAsItComes(benchmark::State& state) {
  const std::string& text = case_text();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    const FactBase facts = load(text, threads);
    benchmark::DoNotOptimize(facts.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

// The memory of a loaded base, measured once: the heap it holds once loaded
// and how far the peak resident size grew while loading. Runs first, so that
// no earlier benchmark has raised the peak already.
void BM_LoadedBaseMemory(benchmark::State& state) {
  const std::string& text = case_text();
  for (auto _ : state) {
    // The heap in use: small blocks and the large ones mapped on their own.
    const auto heap = [] {
      const auto info = mallinfo2();
      return info.uordblks + info.hblkhd;
    };
    const std::size_t heap_before = heap();
    const long rss_before = max_rss_bytes();
    const FactBase facts = load(text);
    const double held = static_cast<double>(heap() - heap_before);
    const double peak_growth = static_cast<double>(max_rss_bytes() - rss_before);
    const double file = static_cast<double>(text.size());
    state.counters["file_MB"] = file / 1e6;
    state.counters["base_MB"] = held / 1e6;
    state.counters["base_per_file_byte"] = held / file;
    state.counters["peak_growth_MB"] = peak_growth / 1e6;
    state.counters["peak_growth_per_file_byte"] = peak_growth / file;
    benchmark::DoNotOptimize(facts.size());
  }
}

// Only the parsing into a list of records that own their strings, without
// filling a fact base.
void BM_ParseRecords(benchmark::State& state) {
  const std::string& text = case_text();
  for (auto _ : state) {
    auto records = parse_records(text, nullptr);
    benchmark::DoNotOptimize(records->size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Writing the whole fact base, as the fact file does: in pieces of 256 KB,
// each handed on as it is made (here to a sink that only counts them; the
// file's writes are the system's). The argument: the helper threads.
void BM_WriteFactBase(benchmark::State& state) {
  const FactBase facts = load(case_text());
  const WriteThreads how{static_cast<unsigned>(state.range(0))};
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    write_fact_base(
        facts,
        [&](std::string_view piece) {
          benchmark::DoNotOptimize(piece.data());
          bytes += piece.size();
          return true;
        },
        how);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

// The whole text in one string (format_fact_base).
void BM_FormatFactBase(benchmark::State& state) {
  const FactBase facts = load(case_text());
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = format_fact_base(facts);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Collecting the readings of one qualification over the whole base; the
// bytes are those of the base's text form.
void BM_MatchFacts(benchmark::State& state) {
  const FactBase facts = make_case(0, kRecords);
  const Pattern pattern{{"x_ray_evidence", std::nullopt, std::nullopt, "1,2     "}, true};
  std::size_t fits = 0;
  for (auto _ : state) {
    fits = 0;
    FactMatches matches = facts.match_facts(pattern);
    while (const Record* r = matches.next()) {
      benchmark::DoNotOptimize(r);
      ++fits;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * case_text().size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
  state.counters["fits"] = static_cast<double>(fits);
}

// The weighing report's walk over the records of one kind of evidence (a
// third of the base): Arg 1 by the index of first strings, Arg 0 by a scan
// of every fact record that compares the first string, as before the index.
// The base is read from the text, as loading the case file reads it.
void BM_WalkOneName(benchmark::State& state) {
  const FactBase facts = load(case_text());
  const bool by_index = state.range(0) != 0;
  constexpr std::string_view kName = "ventilatory_evidence";
  std::size_t met = 0;
  for (auto _ : state) {
    met = 0;
    if (by_index) {
      for (const Record& r : facts.facts_named(kName)) met += r.size();
    } else {
      for (const Record& r : facts.records(Kind::fact)) {
        if (r.size() == 0 || r.at(0) != kName) continue;
        met += r.size();
      }
    }
    benchmark::DoNotOptimize(met);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

// The lookup of a finding the base does not hold whose name and length some
// record has (a case value asked with another value): the records of its
// name only, instead of every record.
void BM_HoldsAFindingNotHeld(benchmark::State& state) {
  const FactBase facts = load(case_text());
  const Finding finding{"x_ray_evidence", "DX-0", "9/9", "        "};
  for (auto _ : state) benchmark::DoNotOptimize(facts.fact(finding));
}

// The join of the parts of a loading on the caller's thread: 64 parts of a
// sixty-fourth of the base each, joined in order as FactBaseReader joins
// them (the parts are made outside the timing).
void BM_JoinParts(benchmark::State& state) {
  constexpr std::size_t kParts = 64;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<FactBase> parts;
    for (std::size_t p = 0; p < kParts; ++p) {
      parts.push_back(make_case(p * (kRecords / kParts), kRecords / kParts));
    }
    FactBase joined;
    state.ResumeTiming();
    for (FactBase& part : parts) joined.append(std::move(part));
    benchmark::DoNotOptimize(joined.size());
    state.PauseTiming();
    joined = FactBase();
    parts.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

BENCHMARK(BM_LoadedBaseMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecords)->Arg(0)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadRecordsAsItComes)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteFactBase)->Arg(0)->Arg(1)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatFactBase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatchFacts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkOneName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HoldsAFindingNotHeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JoinParts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kovi

BENCHMARK_MAIN();
