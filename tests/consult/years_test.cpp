/*
 * Follows the dialogue on the years of coal mine employment from the claimed figure to the records
 * it leaves in the fact base. Confirming the figure stores a cme fact and the paragraph cme1,
 * changing it opens an editor and stores cme2, and Esc stores the claimed figure without a
 * paragraph. A cme fact already present ends the matter before any window opens. The step that
 * writes the paragraph is also called directly, and the state left by the line input is checked by
 * a table of key sequences.
 */
#include "consult/years.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::Consultation;
using testing::kind_text;
using testing::WindowCall;

constexpr std::string_view kClaimed12 = ">> The Claimant has claimed 12 years of CME\n";
constexpr std::string_view kIncluded = ">> Your input will be included in the Decision.\n";
const WindowCall kLineInputWindow = {81, 2, 14, "", 18, 20, 3, 27};

// The uncontested paragraph for 12 years (the joins of the lines give the
// double blanks around the figures and the name).
constexpr std::string_view kCme1For12 =
    "\tThe Claimant claimed 12 years of coal mine employment, which was not \n"
    "contested in this case.  Therefore, it is found that JOHN R. SAMPLE had 12 \n"
    "years of coal mine employment.";
// Compared byte for byte, including the blank before each line break.
constexpr std::string_view kCme2For11 =
    "\tThe evidence in this case supports the finding that JOHN R. SAMPLE \n"
    "had 11 years of coal mine employment.  However, the subject requires \n"
    "discussion.";

class CoalMineYears : public ::testing::Test {
 protected:
  // Both facts are needed for the full dialogue: without the claim there is nothing to ask about,
  // and without the miner no paragraph can be written.
  void SetUp() override {
    c.case_facts({{"years_cme_claimed", "12"}, {"miner", testing::field30("JOHN R. SAMPLE")}});
  }
  // Leaves out the claim and the miner, so a test sees just the cme facts, in the order of the
  // fact base.
  std::string cme_records() const {
    std::string out;
    for (const Record& r : c.facts.records(Kind::fact)) {
      if (r.at(0) == "cme") out += format_record(r) + "\n";
    }
    return out;
  }
  Consultation c;
};

TEST_F(CoalMineYears, ConfirmedFigureIsRecordedWithTheUncontestedParagraph) {
  c.keys({keys::enter});
  EXPECT_EQ(coal_mine_years(c.ctx), "12");
  EXPECT_EQ(c.rt.transcript(), kClaimed12);
  EXPECT_EQ(c.rt.windows, std::vector<WindowCall>{kLineInputWindow});
  EXPECT_EQ(cme_records(), "fact([\"cme\",\"12\"])\n");
  // The new fact stands in front of those loaded from the case file.
  EXPECT_EQ(c.facts.records(Kind::fact).front().strings(), (Strings{"cme", "12"}));
  EXPECT_EQ(testing::logtext_names(c.facts), std::vector<std::string>{"cme1"});
  EXPECT_EQ(c.facts.first_logtext("cme1"), kCme1For12);

  // Asked once per consultation.
  EXPECT_EQ(coal_mine_years(c.ctx), "12");
  // The second call finds the cme fact and returns it, so the count stays at one although no
  // further key was queued.
  EXPECT_EQ(c.rt.windows.size(), 1u);
  EXPECT_EQ(c.rt.transcript(), kClaimed12);
}

TEST_F(CoalMineYears, ChangedFigureOpensTheEditorOnTheDiscussionParagraph) {
  // Enter accepts the typed 11, and F10 leaves the editor that opens because 11 differs from the
  // claimed 12.
  c.keys({"11", keys::enter, keys::f10});
  EXPECT_EQ(coal_mine_years(c.ctx), "11");
  ASSERT_EQ(c.rt.windows.size(), 2u);
  EXPECT_EQ(c.rt.windows[0], kLineInputWindow);
  EXPECT_EQ(c.rt.windows[1].title, "Text to be inserted in the Decision");
  EXPECT_EQ(c.rt.transcript(), std::string(kClaimed12) + std::string(kIncluded));
  EXPECT_EQ(cme_records(), "fact([\"cme\",\"11\"])\n");
  EXPECT_EQ(testing::logtext_names(c.facts), std::vector<std::string>{"cme2"});
  // Nothing was typed in the editor, so the proposed paragraph is stored as it was.
  EXPECT_EQ(c.facts.first_logtext("cme2"), kCme2For11);
}

TEST_F(CoalMineYears, EscKeepsTheClaimedFigureWithoutParagraph) {
  // The typed 9 is dropped, yet a cme fact with the claimed 12 is still recorded.
  c.keys({"9", keys::esc});
  EXPECT_EQ(coal_mine_years(c.ctx), "12");
  EXPECT_EQ(cme_records(), "fact([\"cme\",\"12\"])\n");
  EXPECT_FALSE(c.facts.has(Kind::logtext));
  EXPECT_EQ(c.rt.transcript(), kClaimed12);
}

TEST_F(CoalMineYears, FigureFromTheCaseFileIsTakenWithoutDialogue) {
  // The claim of 12 is still in the fact base, but the cme fact takes precedence and 27 is
  // returned.
  c.case_facts({{"cme", "27"}});
  EXPECT_EQ(coal_mine_years(c.ctx), "27");
  EXPECT_TRUE(c.rt.windows.empty());
  EXPECT_EQ(c.rt.transcript(), "");
}

// The state of the line input stays in the fact base after the dialogue (and
// so goes into the fact file): one lineinpstate record with the text as left,
// the flag of a line input that saw a key, and insert mode as the keys left it.
struct LineStateCase {
  const char* label;
  std::vector<Record> before;  // state records the case file already holds
  std::vector<std::string_view> keys;
  // Grouped by kind in this order, not in the order of the fact base.
  std::string state;  // the insmode, lineinpstate and lineinpflag records after
};

class LineStateAfterTheDialogue : public ::testing::TestWithParam<LineStateCase> {};

TEST_P(LineStateAfterTheDialogue, IsKeptInTheFactBase) {
  const LineStateCase& l = GetParam();
  Consultation c;
  // The miner is given so that a changed figure reaches the editor, which is why those cases end
  // with F10.
  c.case_facts({{"years_cme_claimed", "12"}, {"miner", "JOHN"}});
  for (const Record& r : l.before) c.facts.add_end(r);
  for (std::string_view k : l.keys) c.rt.push_keys(k);
  coal_mine_years(c.ctx);
  EXPECT_FALSE(c.rt.keys_left());
  EXPECT_EQ(kind_text(c.facts, Kind::insmode) + kind_text(c.facts, Kind::lineinpstate) +
                kind_text(c.facts, Kind::lineinpflag),
            l.state);
}

// A digit typed at once replaces the whole prefilled 12: "9" leaves 9, not 92. Moving the cursor
// first keeps the text, so with insert mode on, End and 5 give 125, and Home and 9 give 912.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineStateAfterTheDialogue,
    ::testing::Values(
        LineStateCase{"confirmed", {}, {keys::enter}, "lineinpstate(\"12\",0)\nlineinpflag\n"},
        LineStateCase{
            "changed", {}, {"11", keys::enter, keys::f10}, "lineinpstate(\"11\",0)\nlineinpflag\n"},
        LineStateCase{
            "left_with_esc", {}, {"9", keys::esc}, "lineinpstate(\"9\",0)\nlineinpflag\n"},
        LineStateCase{"insert_mode_switched_on",
                      {},
                      {keys::ins, keys::end, "5", keys::enter, keys::f10},
                      "insmode\nlineinpstate(\"125\",0)\nlineinpflag\n"},
        // Insert mode carries over from the case file; an old flag and state
        // do not.
        LineStateCase{"carried_over",
                      {make_insmode(), make_lineinpstate("old", 3), make_lineinpflag()},
                      {keys::home, "9", keys::enter, keys::f10},
                      "insmode\nlineinpstate(\"912\",0)\nlineinpflag\n"}),
    [](const ::testing::TestParamInfo<LineStateCase>& info) {
      // The label becomes part of the test name, so it must be unique and made of letters, digits
      // and underscores.
      return std::string(info.param.label);
    });

TEST(CoalMineYearsWithoutMiner, TheEnteredFigureGivesWayToTheClaimedOne) {
  Consultation c;
  c.case_facts({{"years_cme_claimed", "12"}});
  // No F10 is queued, because without a miner the editor does not open.
  c.keys({"11", keys::enter});
  EXPECT_EQ(coal_mine_years(c.ctx), "12");
  // The entered 11 was recorded first and stays. When its paragraph fails for want of a miner, the
  // claimed 12 is put in front of it and returned.
  EXPECT_EQ(kind_text(c.facts, Kind::fact),
            "fact([\"cme\",\"12\"])\n"
            "fact([\"cme\",\"11\"])\n"
            "fact([\"years_cme_claimed\",\"12\"])\n");
  EXPECT_FALSE(c.facts.has(Kind::logtext));
  EXPECT_EQ(c.rt.titles(5).size(), 0u);
}

TEST(CoalMineYearsWithoutClaim, FailsWithoutDialogueOrRecord) {
  Consultation c;
  // The third element keeps this record from counting as a claim, so the call fails just as it
  // would with none.
  c.case_facts({{"miner", "JOHN"}, {"years_cme_claimed", "12", "extra"}});
  EXPECT_EQ(coal_mine_years(c.ctx), std::nullopt);
  EXPECT_EQ(c.facts.records(Kind::fact).size(), 2u);
  EXPECT_TRUE(c.rt.windows.empty());
  EXPECT_EQ(c.rt.transcript(), "");
}

TEST(RecordCmeText, ComparesTheFiguresExactly) {
  Consultation c;
  c.case_facts({{"miner", "JOHN"}});
  // One F10 is enough: the first call below opens the editor, the second does not.
  c.keys({keys::f10});
  // "12 " is not "12": the user's figure counts as a change.
  EXPECT_TRUE(record_cme_text(c.ctx, "12", "12 "));
  EXPECT_EQ(testing::logtext_names(c.facts), std::vector<std::string>{"cme2"});
  EXPECT_TRUE(record_cme_text(c.ctx, "12", "12"));
  // Newest first: cme1 was written by the second call, and cme2 from the first remains.
  EXPECT_EQ(testing::logtext_names(c.facts), (std::vector<std::string>{"cme1", "cme2"}));
  EXPECT_EQ(c.rt.titles(5).size(), 1u);
}

TEST(RecordCmeText, FailsWithoutMiner) {
  Consultation c;
  // Equal and differing figures both fail, and the checks below show that neither call left a
  // record or opened a window.
  EXPECT_FALSE(record_cme_text(c.ctx, "12", "12"));
  EXPECT_FALSE(record_cme_text(c.ctx, "12", "11"));
  EXPECT_TRUE(c.facts.empty());
  EXPECT_TRUE(c.rt.windows.empty());
}

}  // namespace
}  // namespace kovi
