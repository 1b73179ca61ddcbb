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
  return reasons_report(c.ctx.record(), c.facts, c.ctx.trace().text());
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
  EXPECT_EQ(has(text, "Settled by the case file, which records it as established."), "");
  EXPECT_EQ(has(text,
                "! The years of coal-mine employment (claimed: 12) were left with Esc: the "
                "years claimed stand as found."),
            "");
  EXPECT_EQ(has(text, "  part_410_490: from the case file; printed in the findings.\n"), "");
  EXPECT_EQ(has(text, "1. The years of coal-mine employment (claimed: 12): left unanswered (Esc)."),
            "");
  expect_within_width(text);
}

// The report speaks of the case file's values in words: dates as the
// decision writes them, a blank field as a value the case file leaves
// unset; only a value that cannot be read is quoted.
TEST(Reasons, ValuesOfTheCaseFileAreSaidInWords) {
  struct Case {
    const char* name;
    std::vector<Strings> records;
    std::string finding;  // established before the report; empty: none
    std::string said;
    std::string not_said;
  };
  const Case cases[] = {
      {"a late claim",
       {{"date_claim_filed", "060580  "}},
       "",
       "Route: none. The claim was filed on June 5, 1980, not before April 1, 1980:",
       "060580"},
      {"no filing date",
       {{"date_claim_filed", "        "}},
       "",
       "Route: none. There is no filing date in the case file, so it is not shown to be filed "
       "before April 1, 1980:",
       "\""},
      {"no filing date record",
       {},
       "",
       "Route: none. There is no filing date in the case file, so it is not shown to be filed",
       "\""},
      {"a filing date that cannot be read",
       {{"date_claim_filed", "13xx80  "}},
       "",
       "The filing date in the case file, \"13xx80  \", cannot be read, so\n       it is not "
       "shown to be filed before April 1, 1980",
       "filed on \"13xx80"},
      {"a living miner",
       {{"date_of_death", "        "}},
       "miner_dead",
       "No alternative of its rule held; no date of death in the case file.",
       "\"        \""},
      {"no date of death record",
       {},
       "miner_dead",
       "No alternative of its rule held; no date of death in the case file.",
       "the case record: date_of_death"},
      {"a miner who died",
       {{"date_of_death", "021077  "}},
       "miner_dead",
       "the case file gives the date of death as February 10, 1977.",
       "021077"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Consultation run;
    run.case_facts(c.records);
    if (!c.finding.empty()) run.ctx.establish({c.finding});
    const std::string text = report(run);
    EXPECT_EQ(has(text, c.said), "");
    EXPECT_EQ(text.find(c.not_said), std::string::npos) << text;
    expect_within_width(text);
  }
}

// Control bytes of the case file's values reach the report only as the
// screen's stand-ins: "cat 86-123R.KVI" cannot retitle or clear the
// terminal, and the rows keep their 78 columns.
TEST(Reasons, ControlCharactersOfCaseValuesGetTheScreensStandIns) {
  Consultation c;
  const std::string osc = "\x1b]0;pwned\x07";  // sets the terminal's title
  const std::string clear = "\x1b[2J";         // clears the screen
  const std::string csi =
      "\xc2\x9b"
      "2J";  // the same by a C1 CSI
  c.case_facts({{"case_number", "86-ABC-123" + osc},
                {"claimant", "JANE" + clear + " SAMPLE\t\xe2\x80\xae" + csi},
                {"x_ray_evidence", "DX-1" + clear, "1/1", "1,2     "},
                // A classification followed by a control character.
                {"x_ray_evidence", "DX-2" + csi, "2/1 \x7f", "1,2     "}});
  c.keys({kb::f10});  // the "all" paragraph
  EXPECT_TRUE(c.ctx.establish({"positive_x_ray_evidence"}));
  const std::string text = report(c);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    EXPECT_TRUE(b >= 0x20 || b == '\n') << "byte " << int(b) << " at " << i;
    EXPECT_NE(b, 0x7F) << "at " << i;
    if (b == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      EXPECT_FALSE(next >= 0x80 && next < 0xA0) << "a C1 control at " << i;
    }
  }
  EXPECT_EQ(text.find("\xe2\x80\xae"), std::string::npos) << "the right-to-left override";
  // ESC and BEL as their control pictures, the C1 CSI as the replacement
  // character: one column each.
  EXPECT_EQ(
      has(text, "Case 86-ABC-123\u241b]0;pwned\u2407, JANE\u241b[2J SAMPLE\u2409\ufffd\ufffd2J"),
      "");
  EXPECT_EQ(
      has(text, "  DX-1\u241b[2J     1/1            Board Certified, B Reader    yes       yes\n"),
      "");
  EXPECT_EQ(has(text, ">> Considering following exhibits : [\"DX-1\u241b[2J\",\"DX-2\ufffd2J\"]"),
            "");
  expect_within_width(text);
}

// A finding the case file settles is said in words, not as its record.
TEST(Reasons, FindingsOfTheCaseFileAreSaidInWords) {
  Consultation c;
  c.case_facts({{"part_410_490", "no"}});
  c.facts.add_end(make_nofact({"eligible_410_judge"}));
  EXPECT_FALSE(c.ctx.establish({"part_410_490"}));
  EXPECT_FALSE(c.ctx.establish({"eligible_410_judge"}));
  const std::string text = report(c);
  EXPECT_EQ(has(text, "Settled by the case file, which records the answer no."), "");
  EXPECT_EQ(has(text, "Settled by the case file, which records it as not established."), "");
  EXPECT_EQ(text.find("fact(["), std::string::npos) << text;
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
