// The words of the decision on the real program in batch mode: the typical
// road's case file with one value changed, the decision read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.h"
#include "e2e/e2e_support.h"
#include "support/key_bytes.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

// The typical road's case file with a field's value replaced, or a record
// added at its end.
std::string typical_case(const std::string& field, const std::string& value) {
  std::string text = read_file(example_dir("typical-road") / "blcase.kvi");
  const std::string start = "fact([\"" + field + "\",\"";
  const std::size_t at = text.find(start);
  const std::string record = start + value + "\"])\n";
  if (at == std::string::npos) return text + record;
  return text.replace(at, text.find('\n', at) + 1 - at, record);
}

// The decision without its line breaks (the reflow only adds them).
std::string flowed(std::string text) {
  std::erase(text, '\n');
  return text;
}

struct TextCase {
  const char* name;
  std::string field;
  std::string value;
  std::string keys;
  std::vector<std::string> present;  // in the decision, line breaks aside
  std::vector<std::string> absent;
};

void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

// Keys of the typical road when the case file gives the dependents: the
// years confirmed, the X-ray paragraph, no rebuttal and its paragraph, F10
// on the decision.
const std::string kGivenDependents = "\r" + std::string(kb::f10) + std::string(kb::f10) +
                                     std::string(kb::f10) + std::string(kb::f10);

// The typical road's own keys (the dependents asked: two).
std::string typical_keys() {
  return read_file(example_dir("typical-road") / "answers.keys");
}

class DecisionTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecisionTextTest, TheDecisionReadsAsAJudgeWouldSignIt) {
  const TextCase& c = GetParam();
  Scratch scratch;
  write_file(scratch.dir / "blcase.kvi", typical_case(c.field, c.value));
  const Outcome run = run_kovi(scratch, c.keys);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string decision = flowed(scratch.file("86-123D.KVI"));
  for (const std::string& text : c.present) {
    EXPECT_NE(decision.find(text), std::string::npos) << "missing: " << text << "\n" << decision;
  }
  for (const std::string& text : c.absent) {
    EXPECT_EQ(decision.find(text), std::string::npos) << "present: " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecisionTextTest,
    ::testing::Values(
        // A years field padded to its width is set into the sentence trimmed.
        TextCase{"padded_years",
                 "years_cme_claimed",
                 "14  ",
                 typical_keys(),
                 {"\tThe Claimant claimed 14 years of coal mine employment, which",
                  "it is found that HARLAN T. BRODY had 14 years of coal mine employment."},
                 {"14  ", "  HARLAN"}},
        TextCase{"one_dependent",
                 "no_of_dependents",
                 "1",
                 kGivenDependents,
                 {"under the Act, augmented by one dependent, commencing with the Month of "},
                 {"dependents,"}},
        TextCase{"ten_dependents",
                 "no_of_dependents",
                 "10",
                 kGivenDependents,
                 {"augmented by ten dependents, commencing"},
                 {}},
        TextCase{"twelve_dependents_in_figures",
                 "no_of_dependents",
                 "12",
                 kGivenDependents,
                 {"augmented by 12 dependents, commencing"},
                 {}},
        TextCase{"no_dependents_no_clause",
                 "no_of_dependents",
                 "0",
                 kGivenDependents,
                 {"is entitled under the Act, commencing with the Month of "},
                 {"augmented"}},
        // The sentences keep one blank where a phrase does not apply, and the
        // stock texts their two blanks after a full stop.
        TextCase{"no_counsel",
                 "claimant_counsel",
                 "                              ",
                 typical_keys(),
                 {"a finding that he is totally disabled due to pneumoconiosis.  Pneumoconiosis",
                  "present and unrepresented.  All other parties were represented",
                  "\tThe Director, Office of Workers' Compensation Programs, is ordered"},
                 {"that  ", "and  ", " , ", "  parties", "Worker's"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The three roads to Part 410 after Part 727 fails: the findings end with
// a paragraph stating each finding the judge made on the road taken, and
// with the provision it was made under. With 10 years or more (the rebutted
// road of rebuttal-410) only Part 410, subpart D (Pauley); with fewer than
// 10, Sec. 410.490 (Sebben) and, when that fails, subpart D.
TEST(DecisionTextPart410Test, TheFindingsEndWithTheFindingOfTheRoadTaken) {
  struct Case {
    const char* name;
    std::string example;
    std::string case_file;  // "" for the example's own
    std::string keys;
    std::string closing;  // the last paragraph of the findings, line breaks aside
    std::string order;    // the start of the order
    std::vector<std::string> absent;
  };
  const std::string f10(kb::f10), down(kb::down);
  const std::string on_410_490 =
      "\tUpon consideration of the evidence under Sec. 410.490 of the regulations (Sebben v. "
      "Pittston Co., 488 U.S. 105 (1988)), it is found that the Claimant is ";
  const std::string on_subpart_d =
      "Upon consideration of the evidence under Part 410, subpart D, of the regulations (Secs. "
      "410.401 to 410.476), it is found that the Claimant is ";
  const std::string nine_years = typical_case("years_cme_claimed", "9");
  const Case cases[] = {
      {"10 years, rebutted: Part 410, subpart D only",
       "rebuttal-410",
       "",
       "\r" + f10 + down + down + down + "\r" + f10 + f10 + "n" + f10 + f10,
       "\t" + on_subpart_d + "not entitled to benefits under Part 410, subpart D.",
       "\tThe Claim of WILLARD E. PRUETT for benefits under the Act is denied.",
       {"Upon consideration of the evidence under Sec. 410.490"}},
      {"9 years: entitled under Sec. 410.490",
       "typical-road",
       nine_years,
       "\r" + f10 + f10 + "y2" + f10,
       on_410_490 + "entitled to benefits under Sec. 410.490.",
       "\tThe Director, Office of Workers' Compensation Programs, is ordered",
       {"subpart D", "Part 410 of the regulations, including"}},
      {"9 years: not under Sec. 410.490, entitled under subpart D",
       "typical-road",
       nine_years,
       "\r" + f10 + f10 + "ny" + f10 + "2" + f10,
       on_410_490 + "not entitled to benefits under Sec. 410.490.  " + on_subpart_d +
           "entitled to benefits under Part 410, subpart D.",
       "\tThe Director, Office of Workers' Compensation Programs, is ordered",
       {"Part 410 of the regulations, including"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    scratch.copy_case(c.example);
    if (!c.case_file.empty()) write_file(scratch.dir / "blcase.kvi", c.case_file);
    const Outcome run = run_kovi(scratch, c.keys);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string decision = flowed(scratch.file("SUGGESTN.KVI"));
    EXPECT_NE(decision.find(c.closing + "\t\t\t\tORDER" + c.order), std::string::npos)
        << decision;
    for (const std::string& text : c.absent) {
      EXPECT_EQ(decision.find(text), std::string::npos) << text;
    }
  }
}

// A fact file of an earlier run taken up: its paragraphs print as they were
// kept, misspellings of that version and all; the words the program writes
// itself are today's.
TEST(DecisionTextTakeUpTest, KeptParagraphsPrintAsTheyStand) {
  Scratch scratch;
  write_file(scratch.dir / "blcase.kvi",
             read_file(fs::path(KOVI_SOURCE_DIR) / "tests" / "document" / "golden" /
                       "typical_road_facts.kvi"));
  const Outcome run = run_kovi(scratch, kb::f10);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string decision = flowed(scratch.file("85-0042D.KVI"));
  for (const std::string kept :
       {"the interim presumption has been intially invoked", "was not sucessful in rebutting",
        "found that  JOHN R. SAMPLE had  12  years", "Certified B readers exits."}) {
    EXPECT_NE(decision.find(kept), std::string::npos) << kept;
  }
  for (const std::string today : {"Office of Workers' Compensation Programs,",
                                  "a finding that he is totally", "augmented by two dependents,"}) {
    EXPECT_NE(decision.find(today), std::string::npos) << today;
  }
}

// Control bytes of the case values: the reasons (a report of this program)
// show the screen's stand-ins, so "cat 86-123R.KVI" neither retitles nor
// clears the terminal; the decision keeps the values as the case file
// stores them.
TEST(DecisionTextControlsTest, TheReasonsShowStandInsTheDecisionKeepsTheValue) {
  Scratch scratch;
  const std::string claimant =
      "HARLAN\x1b]0;pwned\x07 T.\x1b[2J BRODY\xc2\x9b"
      "2J";
  std::string case_file = typical_case("claimant", claimant);
  case_file = case_file.replace(case_file.find("\"DX-12\""), 7, "\"DX-12\x1b[2J\"");
  write_file(scratch.dir / "blcase.kvi", case_file);
  const Outcome run = run_kovi(scratch, typical_keys());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string reasons = scratch.file("86-123R.KVI");
  for (const char ch : reasons) {
    const auto b = static_cast<unsigned char>(ch);
    EXPECT_TRUE(b >= 0x20 || b == '\n') << "a raw control byte " << int(b);
  }
  EXPECT_EQ(reasons.find("\xc2\x9b"), std::string::npos) << "a raw C1 CSI";
  EXPECT_NE(reasons.find("Case 86-ABC-123, HARLAN\u241b]0;pwned\u2407 T.\u241b[2J BRODY\ufffd2J"),
            std::string::npos)
      << reasons;
  EXPECT_NE(reasons.find("[\"DX-12\u241b[2J\",\"DX-13\"]"), std::string::npos) << reasons;
  std::size_t start = 0;
  while (start < reasons.size()) {
    const std::size_t end = reasons.find('\n', start);
    const std::string row = reasons.substr(start, end - start);
    EXPECT_LE(utf8::length(row), 78u) << row;
    start = end == std::string::npos ? reasons.size() : end + 1;
  }
  // The decision holds the claimant's name as stored.
  EXPECT_NE(flowed(scratch.file("86-123D.KVI")).find("the claim of " + claimant + " to"),
            std::string::npos);
}

}  // namespace
}  // namespace kovi::e2e
