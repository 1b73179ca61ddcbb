#include "consult/reasons.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "consult/consult_fixture.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;
using testing::Consultation;

std::string report(const Consultation& c) {
  return reasons_report(c.ctx.record, c.facts, c.ctx.trace.text());
}

// No line of the report is wider than 78 characters.
void expect_within_width(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(utf8::length(line), 78u) << line;
  EXPECT_TRUE(text.empty() || text.back() == '\n');
}

// The text with each run of blanks and line breaks made one blank.
std::string flattened(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == ' ' || ch == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  return out;
}

// "" when the text holds the part as it stands (a row of a table) or, for a
// sentence, however it is wrapped.
std::string has(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return "";
  if (part.find("  ") == std::string::npos &&
      flattened(text).find(flattened(part)) != std::string::npos) {
    return "";
  }
  return "missing: " + part + "\n" + text;
}

// The weighing table lists every record with its own judgement; the
// counting is by each selected record's own reading, so an unselected
// positive reading under the same label does not make the exhibit positive.
TEST(Reasons, TheWeighingTableJudgesEachRecordByItsOwnReading) {
  Consultation c;
  // The selected reading of DX-1 is negative; an unqualified reader's
  // reading under the same label is positive and does not count.
  c.case_facts({{"x_ray_evidence", "DX-1", "0/0", "1,2     "},
                {"x_ray_evidence", "DX-1", "2/2", "        "},
                {"x_ray_evidence", "DX-2", "1/1", "1       "},
                {"x_ray_evidence", "DX-3", "1/1", "1,2     ", "extra"}});
  c.keys({kb::f10});  // the "none" paragraph
  EXPECT_FALSE(c.ctx.establish({"positive_x_ray_evidence"}));
  const std::string text = report(c);
  EXPECT_EQ(has(text, "  DX-1         0/0            Board Certified, B Reader    yes       no\n"),
            "");
  EXPECT_EQ(has(text, "  DX-1         2/2            neither                      no        yes\n"),
            "");
  EXPECT_EQ(has(text, "  DX-2         1/1            Board Certified Radiologist  no        yes\n"),
            "");
  EXPECT_EQ(has(text, "Counted: 0 of 1 positive: none positive, not established."), "");
  EXPECT_EQ(text.find("counted positive when any record under its label"), std::string::npos);
  EXPECT_EQ(has(text, "1 record of another length is not weighed."), "");
  expect_within_width(text);
}

TEST(Reasons, AWeighingOfManyRecordsListsTheFirstAndCountsThemAll) {
  Consultation c;
  for (int i = 0; i < 250; ++i) {
    c.case_facts({{"blood_gas_evidence", "EX-" + std::to_string(i), "", "", "", "",
                   i % 5 == 0 ? "NO" : "YES"}});
  }
  c.keys({kb::f10, "n", kb::f10});  // the conflict paragraph, the judge's answer and its paragraph
  EXPECT_FALSE(c.ctx.establish({"positive_blood_gas_evidence"}));
  const std::string text = report(c);
  EXPECT_EQ(has(text, "  EX-199"), "");
  EXPECT_EQ(text.find("  EX-200 "), std::string::npos);
  EXPECT_EQ(has(text,
                "... and 50 more records, not listed (250 selected in all, 200 of them "
                "positive)."),
            "");
  EXPECT_EQ(has(text, "Counted: 200 of 250 positive: a conflict, put to the judge."), "");
  EXPECT_EQ(has(text,
                "Settled by the judge's answer to \"Is the blood gas evidence positive?\": "
                "no."),
            "");
  expect_within_width(text);
}

TEST(Reasons, RecordedFindingsParagraphsOfTheCaseFileAndYearsLeftWithEsc) {
  Consultation c;
  c.case_facts({{"case_number", "79-BLA-0001    "},
                {"claimant", testing::field30("JOHN Q. MINER")},
                {"years_cme_claimed", "12"},
                {"miner", testing::field30("JOHN Q. MINER")},
                {"eligible_410"}});
  c.facts.add_end(make_logtext("part_410_490", "Kept from an earlier run."));
  c.keys({kb::esc});
  EXPECT_TRUE(c.ctx.establish({"cme_10_or_more"}));
  EXPECT_TRUE(c.ctx.establish({"eligible_410"}));
  const std::string text = report(c);
  EXPECT_EQ(has(text, "Case 79-BLA-0001, JOHN Q. MINER\n"), "");
  EXPECT_EQ(has(text, "the years found: 12 (the 12 claimed: the judge left the figure with Esc)"),
            "");
  EXPECT_EQ(has(text, "Settled by the case file, which records fact([\"eligible_410\"])."), "");
  EXPECT_EQ(has(text,
                "! The years of coal-mine employment (claimed: 12) were left with Esc: the "
                "years claimed stand as found."),
            "");
  EXPECT_EQ(has(text, "  part_410_490: from the case file; printed in the findings.\n"), "");
  EXPECT_EQ(has(text, "1. The years of coal-mine employment (claimed: 12): left unanswered (Esc)."),
            "");
  expect_within_width(text);
}

TEST(Reasons, TheTraceComesLastWrappedToTheWidth) {
  Consultation c;
  const std::string label(100, 'L');
  c.ctx.write(">> Considering following exhibits : [\"" + label + "\"]\n");
  const std::string text = report(c);
  // Wrapped at the blank before the list, the label cut at the width.
  EXPECT_TRUE(
      text.ends_with("THE TRACE OF THE CONSULTATION\n-----------------------------\n"
                     ">> Considering following exhibits :\n   [\"" +
                     std::string(73, 'L') + "\n   " + std::string(27, 'L') + "\"]\n"))
      << text;
  EXPECT_TRUE(text.ends_with("\"]\n"));
  expect_within_width(text);
}

}  // namespace
}  // namespace kovi
