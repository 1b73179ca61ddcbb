#include "document/compose.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "facts/record_text.h"
#include "platform/memory_runtime.h"
#include "support/golden.h"

namespace kovi {
namespace {

const std::string kBlank30(30, ' ');

std::string pad30(std::string text) {
  text.resize(30, ' ');
  return text;
}

// A case record in file order, the findings and paragraphs of a
// consultation, and the draft composed from them.
class ComposeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.set_today({2026, 12, 22});
    fields = {
        {"case_number", "85-XYZ-0042   "},
        {"owcp_number", "000-00-0000"},
        {"claimant", pad30("JANE Q. SAMPLE")},
        {"miner", pad30("JOHN R. SAMPLE")},
        {"date_claim_filed", "061579  "},
        {"date_of_death", "        "},
        {"years_cme_claimed", "12"},
        {"employer", kBlank30},
        {"claimant_counsel", pad30("A. B. ADVOCATE, ESQ.")},
        {"director_counsel", "C. D. SOLICITOR, ESQ."},
        {"employer_counsel", "E. F. DEFENDER, ESQ."},
        {"place_of_hearing", "SAMPLETOWN, STATE   "},
        {"date_of_hearing", "101584  "},
        {"judge", kBlank30},
    };
  }

  void set(const std::string& field, const std::string& value) {
    for (auto& [name, current] : fields) {
      if (name == field) {
        current = value;
        return;
      }
    }
    fields.emplace_back(field, value);
  }
  void remove(const std::string& field) {
    std::erase_if(fields, [&](const auto& f) { return f.first == field; });
  }
  // Findings of the consultation, added at the front as it adds them.
  void found(const Finding& finding) { facts.add_front(make_fact(finding)); }

  std::string compose(bool expect_ok = true, const std::set<std::string>& left_out = {}) {
    for (const auto& [name, value] : fields) facts.add_end(make_fact({name, value}));
    Composition composition = compose_decision(facts, rt.today(), left_out);
    ok = composition.complete;
    missing = composition.missing;
    EXPECT_EQ(ok, expect_ok) << missing;
    EXPECT_TRUE(rt.transcript().empty()) << "nothing of the draft goes to the screen";
    return composition.text;
  }

  MemoryRuntime rt;
  FactBase facts;
  std::vector<std::pair<std::string, std::string>> fields;
  bool ok = false;
  std::string missing;
};

// The text between two markers of a draft (both excluded), or "<not found>".
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "<not found: " + from + ">";
  const std::size_t begin = start + from.size();
  const std::size_t end = text.find(to, begin);
  if (end == std::string::npos) return "<not found: " + to + ">";
  return text.substr(begin, end - begin);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The whole draft of a typical road (a living miner with 12 years, positive
// X-rays by "1,2     " readers, the presumption not rebutted, two
// dependents), checked by hand: every bar of the caption in column 40, lines
// below column 78, the paragraphs in the findings order.
TEST(ComposeGoldenTest, TypicalRoadDocument) {
  const std::string dir = std::string(KOVI_SOURCE_DIR) + "/tests/document/golden/";
  ParseError error;
  const auto records = parse_records(read_file(dir + "typical_road_facts.kvi"), &error);
  ASSERT_TRUE(records) << describe_parse_error("typical_road_facts.kvi", error);
  FactBase facts;
  for (const Record& record : *records) facts.add_end(record);
  MemoryRuntime rt;
  rt.set_today({2026, 12, 22});
  const Composition composition = compose_decision(facts, rt.today());
  ASSERT_TRUE(composition.complete) << composition.missing;
  EXPECT_EQ(composition.text, golden::expected(dir + "typical_road.txt", composition.text));
}

TEST_F(ComposeTest, CaptionAndOrderFollowTheEmployer) {
  struct Case {
    const char* name;
    bool has_employer;
    std::string employer;
    std::string caption;  // from the claimant's line to the closing row of full stops
    std::string counsel;  // from the claimant's counsel to "Before:"
    std::string order;
  };
  const std::string claimant_line = pad30("JANE Q. SAMPLE") + "          |\n";
  const std::string director_blank =
      "\t\tClaimant,\t\t|\n\tv.\t\t\t\t|\n\t\t\t\t\t|\n"
      "DIRECTOR, OFFICE OF WORKERS'\t\t|\nCOMPENSATION PROGRAMS,\t\t\t|\n"
      "\t\tRespondent\t\t|\n\t\t\t\t\t|\n";
  const std::string counsel_blank =
      "A. B. ADVOCATE, ESQ.\n\t\tFor the Claimant\n\n"
      "C. D. SOLICITOR, ESQ.\n\t\tFor the Respondent\n\n";
  const std::string trust_fund =
      "\tThe Director, Office of Workers' Compensation Programs, is ordered to \n"
      "arrange for the payment from the Black Lung Disability Trust Fund to the \n"
      "Claimant of all benefits, including medical benefits, to which the Claimant \n"
      "is entitled under the Act, commencing with the Month of June, 1979.\n\n\n\n";
  const std::vector<Case> cases = {
      {"blank employer", true, kBlank30, claimant_line + director_blank, counsel_blank, trust_fund},
      // Without any employer record the Director is the respondent and the
      // Trust Fund pays, as with the blank field.
      {"no employer record", false, "", claimant_line + director_blank, counsel_blank, trust_fund},
      {"named employer", true, pad30("EXAMPLE COAL COMPANY"),
       claimant_line + "\t\tClaimant,\t\t|\n\tv.\t\t\t\t|\n\t\t\t\t\t|\n" +
           pad30("EXAMPLE COAL COMPANY") +
           "          |\n\t\tEmployer,\t\t|\n\t\t\t\t\t|\n\tand\t\t\t\t|\n\t\t\t\t\t|\n"
           "DIRECTOR, OFFICE OF WORKERS'\t\t|\nCOMPENSATION PROGRAMS,\t\t\t|\n"
           "\t\tParty-In-Interest\t|\n\t\t\t\t\t|\n",
       "A. B. ADVOCATE, ESQ.\n\t\tFor the Claimant\n\n"
       "E. F. DEFENDER, ESQ.\n\t\tFor the Employer\n\n"
       "C. D. SOLICITOR, ESQ.\n\t\tFor the Party-In-Interest\n\n",
       "\tThe EXAMPLE COAL COMPANY is ordered to pay the Claimant all benefits, \n"
       "including medical benefits, to which the Claimant is entitled under the Act, \n"
       "together with all interest required by the Act, commencing with the Month of \n"
       "June, 1979.\n\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    facts.clear();
    if (c.has_employer) {
      set("employer", c.employer);
    } else {
      remove("employer");
    }
    found({"eligible"});
    const std::string draft = compose();
    EXPECT_EQ(
        between(draft, "| OWCP No: 000-00-0000\n", "........................................|\n"),
        c.caption);
    EXPECT_EQ(between(draft, "Counsel:\n\n", "Before:  ANSEL V. MORROWAY\n"), c.counsel);
    EXPECT_EQ(between(draft, "\t\t\t\tORDER\n\n", "\t\t\t\t\t\t____"), c.order);
  }
}

TEST_F(ComposeTest, NamedEmployerWithoutCounselHasNoEmployerCounselLine) {
  set("employer", pad30("EXAMPLE COAL COMPANY"));
  remove("employer_counsel");
  const std::string draft = compose();
  EXPECT_EQ(between(draft, "Counsel:\n\n", "Before:"),
            "A. B. ADVOCATE, ESQ.\n\t\tFor the Claimant\n\n"
            "C. D. SOLICITOR, ESQ.\n\t\tFor the Party-In-Interest\n\n");
}

TEST_F(ComposeTest, DenialOfALivingMinerWithCounsel) {
  const std::string draft = compose();
  // A living miner is not named as the Miner: one blank between "that" and
  // "he", and one on either side of "all".
  EXPECT_EQ(between(draft, "\t\tDECISION AND ORDER -- ", "\t\t\t\tORDER\n\n"),
            "DENIAL OF BENEFITS\n\n\n"
            "\tThis Decision and Order denies the claim of JANE Q. SAMPLE to \n"
            "benefits under the Black Lung Benefits Act, 30 U.S.C. 901 et seq., \n"
            "hereinafter referred to as the Act, and the regulations promulgated \n"
            "thereunder and found at Title 20, Code of Federal Regulations on the ground \n"
            "that the evidence in this record is insufficient to support a finding that he \n"
            "is totally disabled due to pneumoconiosis.  Pneumoconiosis is defined in the \n"
            "Act as a chronic dust disease of the lung and its sequelae, including \n"
            "pulmonary and respiratory impairments, arising out of coal mine employment, \n"
            "and commonly is known as black lung. \n\n"
            "\tA hearing in this matter was held at SAMPLETOWN, STATE on October 15, \n"
            "1984 at which the Claimant was present and all parties were represented by \n"
            "counsel. \n\n"
            "\tThe claim in this matter was filed on June 15, 1979 and, thus, is \n"
            "subject to Parts 410 and 727 of the regulations.\n\n");
  EXPECT_EQ(between(draft, "\t\t\t\tORDER\n\n", "\t\t\t\t\t\t____"),
            "\tThe Claim of JANE Q. SAMPLE for benefits under the Act is denied. \n\n\n\n");
}

TEST_F(ComposeTest, AwardOfASurvivorsClaim) {
  set("date_of_death", "021077  ");
  found({"miner_dead"});
  found({"eligible"});
  found({"no_of_dependents", "2"});
  const std::string draft = compose();
  EXPECT_EQ(between(draft, "\t\tDECISION AND ORDER -- ", "\tA hearing"),
            "AWARDING BENEFITS\n\n\n"
            "\tThis Decision and Order approves the claim of JANE Q. SAMPLE to \n"
            "benefits under the Black Lung Benefits Act, 30 U.S.C. 901 et seq., \n"
            "hereinafter referred to as the Act, and the regulations promulgated \n"
            "thereunder and found at Title 20, Code of Federal Regulations on the ground \n"
            "that the evidence in this record is sufficient to support a finding that the \n"
            "Miner JOHN R. SAMPLE hereafter referred to as the Miner, was totally disabled \n"
            "due to pneumoconiosis at the time of his death or that his death was due to \n"
            "pneumoconiosis.  Pneumoconiosis is defined in the Act as a chronic dust \n"
            "disease of the lung and its sequelae, including pulmonary and respiratory \n"
            "impairments, arising out of coal mine employment, and commonly is known as \n"
            "black lung. \n\n");
  // No medical benefits: one blank between "all benefits," and "to which";
  // the dependents in words.
  EXPECT_EQ(between(draft, "\t\t\t\tORDER\n\n", "\t\t\t\t\t\t____"),
            "\tThe Director, Office of Workers' Compensation Programs, is ordered to \n"
            "arrange for the payment from the Black Lung Disability Trust Fund to the \n"
            "Claimant of all benefits, to which the Claimant is entitled under the Act, \n"
            "augmented by two dependents, commencing with the Month of February, 1977.\n\n\n\n");
}

TEST_F(ComposeTest, SurvivorsClaimWithoutMinerNameLeavesThatPartEmpty) {
  remove("miner");
  found({"miner_dead"});
  std::string draft = compose();
  std::erase(draft, '\n');  // the reflow only adds line breaks
  EXPECT_NE(draft.find("finding that the Miner was totally disabled"), std::string::npos) << draft;
}

TEST_F(ComposeTest, DependentsPart) {
  struct Case {
    std::vector<Finding> records;  // added at the front in this order
    std::string phrase;            // between "entitled under the Act," and "commencing"
  };
  const std::vector<Case> cases = {
      // No dependents augment nothing: the clause is left out.
      {{{"no_of_dependents", "0"}}, " "},
      {{{"no_of_dependents", "00"}}, " "},
      {{}, " "},
      // One to ten in words, the noun agreeing with the number.
      {{{"no_of_dependents", "1"}}, " augmented by one dependent, "},
      {{{"no_of_dependents", "2"}}, " augmented by two dependents, "},
      {{{"no_of_dependents", "3"}}, " augmented by three dependents, "},
      {{{"no_of_dependents", "10"}}, " augmented by ten dependents, "},
      {{{"no_of_dependents", " 2  "}}, " augmented by two dependents, "},
      // Above ten, or a value that is no number, in figures as it stands.
      {{{"no_of_dependents", "11"}}, " augmented by 11 dependents, "},
      {{{"no_of_dependents", "1001"}}, " augmented by 1001 dependents, "},
      {{{"no_of_dependents", "2a"}}, " augmented by 2a dependents, "},
      // The newest record gives the number.
      {{{"no_of_dependents", "1"}, {"no_of_dependents", "4"}}, " augmented by four dependents, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    SetUp();
    facts.clear();
    found({"eligible"});
    for (const Finding& record : c.records) found(record);
    std::string order = between(compose(), "\t\t\t\tORDER\n\n", "\t\t\t\t\t\t____");
    std::erase(order, '\n');
    EXPECT_EQ(between(order, "entitled under the Act,", "commencing"), c.phrase);
  }
}

TEST_F(ComposeTest, ClaimantWithoutCounselIsUnrepresented) {
  set("claimant_counsel", kBlank30);
  const std::string draft = compose();
  EXPECT_EQ(between(draft, "Counsel:\n\n", "\t\tFor the Claimant"), "\n");
  EXPECT_EQ(between(draft, "\tA hearing", "\tThe claim"),
            " in this matter was held at SAMPLETOWN, STATE on October 15, \n"
            "1984 at which the Claimant was present and unrepresented.  All other parties \n"
            "were represented by counsel. \n\n");
}

// The judge who signs is the judge the caption names, and the reference
// initials under the place are that judge's: the first letter of each word.
TEST_F(ComposeTest, SignatureCaptionAndInitialsNameTheJudge) {
  const std::string tail =
      "\n\n\n"
      "NOTICE OF APPEAL RIGHTS:  Any party dissatisfied with this Decision and\n"
      "Order may appeal it to the Benefits Review Board within 30 days from\n"
      "the date on which this Decision and Order is filed in the office of the\n"
      "district director (Sec. 802.205(a)), by filing a Notice of Appeal with\n"
      "the Benefits Review Board, Corbel Row, N.W., Suite 757, Pellmarsh 47110.\n\n";
  const std::string line = "\t\t\t\t\t\t______________________________\n\t\t\t\t\t\t";
  const std::string office = "\n\t\t\t\t\t\tAdministrative Law Judge\n\n\nPellmarsh\n";
  struct Case {
    std::string judge;
    std::string signed_as;  // as the signature writes the value
    std::string caption;
    std::string initials;
  };
  const Case cases[] = {
      {kBlank30, "ANSEL V. MORROWAY", "ANSEL V. MORROWAY", "AVM"},
      {pad30("R. S. ARBITER"), pad30("R. S. ARBITER"), "R. S. ARBITER", "RSA"},
      {pad30("CAROLINE P. DUMAS"), pad30("CAROLINE P. DUMAS"), "CAROLINE P. DUMAS", "CPD"},
      {"\xc3\x89MILE  ZOLA", "\xc3\x89MILE  ZOLA", "\xc3\x89MILE  ZOLA", "\xc3\x89Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SetUp();
    facts.clear();
    set("judge", c.judge);
    const std::string draft = compose();
    EXPECT_TRUE(draft.ends_with(line + c.signed_as + office + c.initials + ":" + tail)) << draft;
    EXPECT_NE(draft.find("\n\nBefore:  " + c.caption + "\n\t\tAdministrative Law Judge\n"),
              std::string::npos)
        << draft;
  }
  // Without a judge at all the caption names the default judge and the
  // draft stops at the signature, as before.
  SetUp();
  facts.clear();
  remove("judge");
  const std::string draft = compose(false);
  EXPECT_EQ(missing, "judge");
  EXPECT_NE(draft.find("Before:  ANSEL V. MORROWAY\n"), std::string::npos);
  EXPECT_TRUE(draft.ends_with("denied. \n\n\n\n")) << draft;
}

// The 25-year route states its presumption after the filing paragraph, and
// its findings follow it: the years found and the judge's paragraph on the
// rebuttal the route's own finding rests on.
TEST_F(ComposeTest, Sec204ParagraphOpensTheFindingsOfItsRoute) {
  set("date_of_death", "021077  ");
  found({"miner_dead"});
  found({"eligible"});
  found({"interim_presumption", "sec204"});
  facts.add_front(make_logtext("cme1", "\tThe Claimant claimed 27 years."));
  facts.add_front(make_logtext("not_disabled_due_to_cmp", "\tNot disabled."));
  const std::string draft = compose();
  EXPECT_EQ(between(draft, "subject to Parts 410 and 727 of the regulations.\n\n", "\t\t\t\tORDER"),
            "\tThe Miner died on or before March 1, 1978 and had at least 25 years \n"
            "of coal mine employment prior to June 30, 1971, and, thus, his eligible \n"
            "survivors are entitled to benefits under the Act unless the evidence in this \n"
            "case is sufficient to establish that at the time of his death the Miner was \n"
            "not partially or totally disabled due to pneumoconiosis.\n\n"
            "\tThe Claimant claimed 27 years.\n\n"
            "\tNot disabled.\n\n");
  // A paragraph of a road the consultation no longer takes stays out.
  const std::string without = compose(true, {"cme1"});
  EXPECT_EQ(without.find("27 years."), std::string::npos);
  EXPECT_NE(without.find("\tNot disabled.\n\n\t\t\t\tORDER"), std::string::npos);
}

TEST_F(ComposeTest, FindingsPrintTheNewestParagraphOfEachKeyInOrder) {
  // Recorded out of order, one key twice, one key outside the order.
  facts.add_front(make_logtext("part_410_490", "P410"));
  facts.add_front(make_logtext("Claimant does not have CWP", "NO CWP"));
  facts.add_front(make_logtext("one_x_ray", "OLD X-RAY"));
  facts.add_front(make_logtext("x_ray_selection", "SELECTION"));
  facts.add_front(make_logtext("one_x_ray", "NEW X-RAY"));
  facts.add_front(make_logtext("eligible", "NOT IN THE ORDER"));
  facts.add_front(make_logtext("cme1", "CME"));
  const std::string draft = compose();
  EXPECT_EQ(between(draft, "subject to Parts 410 and 727 of the regulations.\n\n", "\t\t\t\tORDER"),
            "CME\n\nSELECTION\n\nNEW X-RAY\n\nNO CWP\n\nP410\n\n");
}

// Once the claim was considered under Part 410 after Part 727 failed, the
// findings end with the findings the judge made on the road taken: with
// fewer than 10 years under Sec. 410.490 (Sebben) and, found not entitled
// there, under Part 410, subpart D; with 10 years or more under subpart D
// alone (Pauley), whatever answer on Sec. 410.490 a fact file of an earlier
// version holds. A finding whose paragraph is left out (a road the
// consultation no longer takes) is not stated.
TEST_F(ComposeTest, APart410OutcomeEndsTheFindingsWithTheFindingOfTheRoadTaken) {
  struct Case {
    const char* name;
    std::vector<Finding> records;
    std::set<std::string> left_out;
    std::string paragraph;  // between the last paragraph and the ORDER, line breaks aside
  };
  const Finding under_10{"cme_10_or_more", "no"};
  const std::string on_410_490 =
      "\tUpon consideration of the evidence under Sec. 410.490 of the regulations (Sebben v. "
      "Pittston Co., 488 U.S. 105 (1988)), it is found that the Claimant is ";
  const std::string on_subpart_d =
      "Upon consideration of the evidence under Part 410, subpart D, of the regulations (Secs. "
      "410.401 to 410.476), it is found that the Claimant is ";
  const std::string sec_410_490 = "to benefits under Sec. 410.490.";
  const std::string subpart_d = "to benefits under Part 410, subpart D.";
  const Case cases[] = {
      {"fewer than 10 years, entitled under Sec. 410.490",
       {under_10, {"eligible_410_judge"}, {"eligible_410"}, {"eligible"}},
       {},
       on_410_490 + "entitled " + sec_410_490},
      {"fewer than 10 years, not under Sec. 410.490, entitled under subpart D",
       {under_10,
        {"eligible_410_judge", "no"},
        {"eligible_410_subpart_d"},
        {"eligible_410"},
        {"eligible"}},
       {},
       on_410_490 + "not entitled " + sec_410_490 + "  " + on_subpart_d + "entitled " +
           subpart_d},
      {"fewer than 10 years, not entitled under either",
       {under_10, {"eligible_410_judge", "no"}, {"eligible_410_subpart_d", "no"}},
       {},
       on_410_490 + "not entitled " + sec_410_490 + "  " + on_subpart_d + "not entitled " +
           subpart_d},
      {"fewer than 10 years, Sec. 410.490 left with Esc, subpart D found",
       {under_10, {"eligible_410_subpart_d", "no"}},
       {},
       "\t" + on_subpart_d + "not entitled " + subpart_d},
      {"10 years, subpart D alone; an earlier version's answer on Sec. 410.490 is not stated",
       {{"cme_10_or_more"}, {"eligible_410_judge"}, {"eligible_410_subpart_d", "no"}},
       {},
       "\t" + on_subpart_d + "not entitled " + subpart_d},
      {"years unknown: subpart D alone",
       {{"eligible_410_subpart_d"}, {"eligible_410"}, {"eligible"}},
       {},
       "\t" + on_subpart_d + "entitled " + subpart_d},
      {"the subpart D paragraph left out",
       {under_10, {"eligible_410_judge", "no"}, {"eligible_410_subpart_d", "no"}},
       {"eligible_410_subpart_d"},
       on_410_490 + "not entitled " + sec_410_490},
      {"the Sec. 410.490 paragraph left out",
       {under_10, {"eligible_410_judge"}, {"eligible_410"}, {"eligible"}},
       {"part_410_490"},
       ""},
      {"no finding made (left with Esc)", {under_10}, {}, ""},
      {"awarded under Part 727: no Part 410 finding",
       {{"cme_10_or_more"}, {"eligible"}, {"eligible_410_subpart_d", "no"}},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    facts.clear();
    for (const Finding& record : c.records) {
      if (record.size() == 2 && record[1] == "no" && record[0] == "cme_10_or_more") {
        facts.add_front(Record(Kind::nofact, {record[0]}));
      } else {
        found(record);
      }
    }
    facts.add_front(make_logtext("cme1", "\tLAST"));
    std::string paragraph = between(compose(true, c.left_out), "\tLAST\n\n", "\t\t\t\tORDER");
    std::erase(paragraph, '\n');
    EXPECT_EQ(paragraph, c.paragraph);
  }
}

// A claim filed on or after April 1, 1980 is governed by Part 718: the
// draft denies nothing on the merits, whatever the fact base holds, and
// marks the places of the title, the findings and the order for the judge;
// a claim filed the day before is a Part 727 claim as ever.
TEST_F(ComposeTest, AClaimGovernedByPart718LeavesTheFindingsAndTheOrderToTheJudge) {
  set("date_claim_filed", "040180  ");
  facts.add_front(make_logtext("cme1", "\tA PARAGRAPH OF PART 727."));
  const std::string draft = compose();
  EXPECT_EQ(between(draft, "\t\tDECISION AND ORDER -- ", "\t\t\t\t\t\t____"),
            "[AWARDING OR DENYING BENEFITS]\n\n\n"
            "\tThis Decision and Order decides the claim of JANE Q. SAMPLE to \n"
            "benefits under the Black Lung Benefits Act, 30 U.S.C. 901 et seq., \n"
            "hereinafter referred to as the Act, and the regulations promulgated \n"
            "thereunder and found at Title 20, Code of Federal Regulations.  \n"
            "Pneumoconiosis is defined in the Act as a chronic dust disease of the lung \n"
            "and its sequelae, including pulmonary and respiratory impairments, arising \n"
            "out of coal mine employment, and commonly is known as black lung. \n\n"
            "\tA hearing in this matter was held at SAMPLETOWN, STATE on October 15, \n"
            "1984 at which the Claimant was present and all parties were represented by \n"
            "counsel. \n\n"
            "\tThe claim in this matter was filed on April 1, 1980 and, thus, is \n"
            "governed by Part 718 of the regulations (20 CFR Part 718), which applies to \n"
            "the claims filed on or after April 1, 1980 (Sec. 718.2), and not by Part 727, \n"
            "whose interim presumption covers only the claims filed before that date (Sec. \n"
            "727.200). \n\n"
            "[FINDINGS UNDER PART 718: to be written by the judge]\n\n"
            "\t\t\t\tORDER\n\n"
            "[ORDER UNDER PART 718: to be written by the judge]\n\n\n\n");
  EXPECT_TRUE(draft.ends_with("Pellmarsh 47110.\n\n"));
  // Whatever a fact base holds, the outcome stays the judge's.
  facts.clear();
  found({"eligible"});
  EXPECT_NE(compose().find("[AWARDING OR DENYING BENEFITS]"), std::string::npos);
  // Without a judge the draft stops at the signature, after the marked order.
  facts.clear();
  remove("judge");
  EXPECT_TRUE(compose(false).ends_with("[ORDER UNDER PART 718: to be written by the judge]\n\n\n\n"));
  EXPECT_EQ(missing, "judge");
  // Filed on March 31, 1980: Part 727.
  SetUp();
  facts.clear();
  set("date_claim_filed", "033180  ");
  const std::string part_727 = compose();
  EXPECT_NE(part_727.find("DENIAL OF BENEFITS"), std::string::npos);
  EXPECT_NE(part_727.find("subject to Parts 410 and 727"), std::string::npos);
  EXPECT_EQ(part_727.find("PART 718"), std::string::npos);
}

// The date of issue is today; benefits are paid from the month Sec. 725.503
// gives, whatever the day the draft is composed.
TEST_F(ComposeTest, TheDateOfIssueIsTodayAndBenefitsRunFromTheMonthTheRegulationGives) {
  rt.set_today({2027, 3, 1});
  found({"eligible"});
  const std::string draft = compose();
  EXPECT_EQ(between(draft, "\t\t\t\t\t| DATE ISSUED: ", "\n"), "March 1, 2027");
  EXPECT_NE(draft.find("Month of June, 1979.\n"), std::string::npos) << draft;
  set("date_of_onset", "110279  ");
  EXPECT_NE(compose().find("Month of November, 1979.\n"), std::string::npos);
}

// A missing required value stops the draft at the step that needs it; what
// came before stays written.
TEST_F(ComposeTest, MissingRequiredValueStopsAtItsStep) {
  struct Case {
    std::string field;
    std::string bad_value;  // "" removes the field
    std::string ends_with;  // the last text written
  };
  const std::vector<Case> cases = {
      {"case_number", "", "In the matter of\t\t\t"},
      {"owcp_number", "", "| Case No: 85-XYZ-0042   \n"},
      {"claimant", "", "| OWCP No: 000-00-0000\n"},
      {"claimant_counsel", "", "........................................|\n\n"},
      {"director_counsel", "", "\t\tFor the Claimant\n\n"},
      {"place_of_hearing", "", "and commonly is known as black lung. \n\n"},
      {"date_of_hearing", "", "and commonly is known as black lung. \n\n"},
      {"date_of_hearing", "131584  ", "and commonly is known as black lung. \n\n"},
      {"date_claim_filed", "", "parties were represented by \ncounsel. \n\n"},
      {"date_claim_filed", "06XX79  ", "parties were represented by \ncounsel. \n\n"},
      {"judge", "", "for benefits under the Act is denied. \n\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " " + c.bad_value);
    SetUp();
    facts.clear();
    missing.clear();
    if (c.bad_value.empty()) {
      remove(c.field);
    } else {
      set(c.field, c.bad_value);
    }
    const std::string draft = compose(false);
    EXPECT_EQ(missing, c.field);
    EXPECT_TRUE(draft.ends_with(c.ends_with)) << draft;
    EXPECT_TRUE(draft.starts_with("\n\n\nVarnholm               Quillbury\n")) << draft;
  }
}

TEST_F(ComposeTest, OptionalValuesMayBeMissing) {
  remove("miner");
  remove("employer_counsel");
  remove("employer");
  remove("years_cme_claimed");
  remove("date_of_death");
  compose();
  EXPECT_TRUE(ok);
}

TEST_F(ComposeTest, SameFactsSameDayGiveTheSameDocument) {
  found({"eligible"});
  const std::string first = compose();
  const Composition again = compose_decision(facts, rt.today());
  ASSERT_TRUE(again.complete);
  EXPECT_EQ(again.text, first);
}

}  // namespace
}  // namespace kovi
