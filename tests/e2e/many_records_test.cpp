// A case file of many records of one kind costs time in proportion to their
// number: 250,000 paragraphs (logtext records) of names the consultation
// never attaches, or of one it does (so the case is taken up), and as many
// answers of one question. A run whose cost grew with the square of the
// count would take hours here and be cut off by the test's time limit; a
// run in linear time takes about a second.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace kovi::e2e {
namespace {

constexpr int kRecords = 250'000;

TEST(ManyRecordsTest, EveryKindOfRecordInAnyNumberCostsLinearTime) {
  struct Case {
    std::string name;
    std::string (*record)(int);
  };
  const Case cases[] = {
      {"paragraphs of the case file",
       [](int i) {
         return "logtext(\"note_" + std::to_string(i) + "\",\"text " + std::to_string(i) + "\")";
       }},
      {"paragraphs kept of one name",
       [](int i) { return "logtext(\"x_ray_selection\",\"text " + std::to_string(i) + "\")"; }},
      {"answers of one question",
       [](int i) { return "fact([\"no_of_dependents\",\"" + std::to_string(i) + "\"])"; }},
      {"findings of the case file",
       [](int i) { return "fact([\"note_" + std::to_string(i) + "\"])"; }},
  };
  const std::string typical = read_file(example_dir("typical-road") / "blcase.kvi");
  const std::string keys = read_file(example_dir("typical-road") / "answers.keys");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = typical;
    for (int i = 0; i < kRecords; ++i) file += c.record(i) + "\n";
    Scratch scratch;
    scratch.copy_case("typical-road");
    write_file(scratch.dir / "blcase.kvi", file);
    const Outcome run = run_kovi(scratch, keys);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(scratch.dir / "86-123R.KVI"));
    // Every record is kept in the fact file.
    EXPECT_NE(scratch.file("86-123F.KVI").find(c.record(kRecords - 1)), std::string::npos);
  }
}

}  // namespace
}  // namespace kovi::e2e
