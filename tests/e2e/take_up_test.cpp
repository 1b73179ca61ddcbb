// Taking a case up on the real program, in batch mode: the fact file of a
// run in which the judge left the X-ray question open, given as the case
// file, asks that question again, and answered then it gives the decision
// of a run in which it was answered at once.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"
#include "support/key_bytes.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

TEST(TakeUpTest, AQuestionLeftOpenIsAskedAgainAndItsAnswerCarriesThrough) {
  const std::string f10(kb::f10);
  const std::string years_and_conflict = std::string(kb::enter) + "Read by Dr. Ames." + f10;
  // Esc on "Is the X-ray evidence positive?"; no biopsy, no other medical
  // evidence, Part 410 required, not eligible.
  const std::string left_open =
      years_and_conflict + std::string(kb::esc) + "n" + f10 + "n" + f10 + "y" + f10 + "n" + f10;
  const std::string answered = "y" + f10 + f10 + f10 + "1" + f10;

  Scratch at_once;
  at_once.copy_case("xray-conflict");
  ASSERT_EQ(run_kovi(at_once, years_and_conflict + answered).status, 0);

  Scratch scratch;
  scratch.copy_case("xray-conflict");
  ASSERT_EQ(run_kovi(scratch, left_open).status, 0);
  ASSERT_NE(scratch.file("86-0952D.KVI").find("DENIAL OF BENEFITS"), std::string::npos);
  fs::copy_file(scratch.dir / "86-0952F.KVI", scratch.dir / "blcase.kvi",
                fs::copy_options::overwrite_existing);
  const Outcome again = run_kovi(scratch, answered);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("** You answered yes to the question:\n   Is the X-ray evidence "
                           "positive?\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(scratch.file("86-0952D.KVI"), at_once.file("86-0952D.KVI"));
  EXPECT_EQ(scratch.file("SUGGESTN.KVI"), at_once.file("SUGGESTN.KVI"));
}

}  // namespace
}  // namespace kovi::e2e
