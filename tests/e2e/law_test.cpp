// The law the program applies, on the real program in batch mode: an
// example's case file changed where a rule of the regulation turns, run with
// keys on standard input, and what the consultation then says and decides.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/key_bytes.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

// The example's case file with some of its lines replaced (whole lines, as
// the file writes them) and others added at the end.
void write_case(const Scratch& scratch, const std::string& example,
                const std::vector<std::pair<std::string, std::string>>& replaced,
                const std::vector<std::string>& added = {}) {
  std::string text = read_file(example_dir(example) / "blcase.kvi");
  for (const auto& [line, by] : replaced) {
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    text.replace(at, line.size(), by);
  }
  for (const std::string& line : added) text += line + "\n";
  write_file(scratch.dir / "blcase.kvi", text);
}

// A reading counts only by its classification: readings that do not begin
// with the digit 0 but are no positive classification do not invoke the
// presumption, and the trace names each with the reason.
TEST(XRayClassificationTest, ReadingsThatAreNoPositiveClassificationDoNotInvoke) {
  Scratch scratch;
  write_case(scratch, "typical-road",
             {{R"(["x_ray_evidence","DX-12","1/1","1,2     "])",
               R"(["x_ray_evidence","DX-12","NEGATIVE","1,2     "])"},
              {R"(["x_ray_evidence","DX-13","2/1","1,2     "])",
               R"(["x_ray_evidence","DX-13","o/1","1,2     "])"}});
  const Outcome run = run_kovi(scratch, "\r" + std::string(kb::f10));
  EXPECT_NE(run.out.find(">> DX-12: NEGATIVE is no classification; not positive\n"
                         ">> DX-13: o/1 is category 0; not positive\n"
                         ">> Considering following exhibits : [\"DX-12\",\"DX-13\"]\n"
                         ">> 0 out of 2 are positive.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(">> X-ray evidence is negative\n"), std::string::npos);
  EXPECT_EQ(run.out.find("sufficient X-ray evidence"), std::string::npos);
}

}  // namespace
}  // namespace kovi::e2e
