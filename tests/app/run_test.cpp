/*
 * Runs consultations against an in-memory file store and queued keystrokes, then checks the
 * status, message, windows, trace, written files and remaining facts. The case text is stored as
 * blcase.kvi and the keys are queued before the run starts, because the run consumes both. Status
 * 0 is a completed run, 1 a decision that could not be produced, and 2 a case file that could not
 * be read. After run_consultation the facts stay available for checking, while run_program leaves
 * the fact base empty.
 */
#include "app/run.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"
#include "facts/record_text.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::Consultation;
using testing::field30;
using testing::WindowCall;

// Compared with the whole transcript, so the indents and the closing blank line count.
constexpr std::string_view kRefusal =
    "***** Sorry, KOVI, in its current version, is only able to\n"
    "      process claims filed before April 1, 1980, the date upon\n"
    "      which the permanent medical standards at Part 718 of the\n"
    "      regulations took effect.  For now, you are on your own with\n"
    "      this case.\n"
    "\n";

// --- the run of a consultation ----------------------------------------------------

std::string case_file(const std::vector<Strings>& records) {
  std::string out;
  // One record per line keeps a record's position equal to its line number in the file.
  for (const Strings& r : records) out += format_record(make_fact(r)) + "\n";
  return out;
}

// Builds 14 records, and the filing date changes a value but never the count. Dates are month, day
// and two-digit year padded with two blanks: "061579  " is June 15, 1979.
std::vector<Strings> caption(std::string_view filed) {
  return {
      {"case_number", "86-ABC-123  "},
      {"owcp_number", "000-00-0000"},
      {"claimant", field30("JANE Q. SAMPLE")},
      {"miner", field30("JOHN R. SAMPLE")},
      {"date_claim_filed", std::string(filed)},
      {"date_of_death", std::string(8, ' ')},
      {"years_cme_claimed", "12"},
      {"employer", field30("EXAMPLE COAL COMPANY")},
      {"claimant_counsel", field30("A. B. ADVOCATE, ESQ.")},
      {"director_counsel", "C. D. SOLICITOR, ESQ."},
      {"employer_counsel", "E. F. DEFENDER, ESQ."},
      {"place_of_hearing", "SAMPLETOWN, STATE"},
      {"date_of_hearing", "101584  "},
      {"judge", std::string(30, ' ')},
  };
}

TEST(RunConsultation, ARefusedClaimGoesStraightToTheDecisionWriter) {
  Consultation c;
  // April 1, 1980 is the first refused date, since a claim must be filed before it.
  c.rt.memory_files().put("blcase.kvi", case_file(caption("040180  ")));
  c.keys({keys::f10});
  const RunOutcome outcome = run_consultation(c.ctx);
  EXPECT_EQ(outcome.status, 0) << outcome.message;
  EXPECT_EQ(outcome.message, "");

  // The consultation window, titled with the case number as stored and the
  // claimant without trailing blanks.
  ASSERT_FALSE(c.rt.windows.empty());
  // The two blanks inside the title are the stored case number's own padding.
  EXPECT_EQ(c.rt.windows.front(),
            (WindowCall{1, 49, 73, "86-ABC-123  JANE Q. SAMPLE", 13, 0, 11, 80}));
  EXPECT_NE(c.rt.row_text(13).find("86-ABC-123  JANE Q. SAMPLE"), std::string::npos);
  EXPECT_EQ(c.rt.current_window(), 1);

  EXPECT_EQ(c.rt.transcript(), kRefusal);
  EXPECT_TRUE(c.rt.titles(81).empty());
  EXPECT_EQ(c.rt.titles(2), std::vector<std::string>{"Edit the decision before saving"});
  EXPECT_TRUE(c.rt.memory_files().exists("SUGGESTN.KVI"));
  // The file names drop the middle group of the case number: 86-ABC-123 gives 86-123, followed by
  // F or D.
  EXPECT_TRUE(c.rt.memory_files().exists("86-123F.KVI"));
  // F10 was the sole key, so the decision is saved exactly as suggested.
  EXPECT_EQ(c.rt.memory_files().get("86-123D.KVI"), c.rt.memory_files().get("SUGGESTN.KVI"));
  // Only the case record is in the fact base.
  EXPECT_EQ(c.facts.size(), caption("").size());
}

// Without a case number or a claimant there is no window to title: no date
// check (the late filing date would be refused) and no consultation.
TEST(RunConsultation, WithoutTheTitleKeysNoWindowNoDateCheckNoConsultation) {
  for (const std::string_view field : {"case_number", "claimant"}) {
    SCOPED_TRACE(field);
    Consultation c;
    std::vector<Strings> records;
    for (const Strings& r : caption("040180  ")) {
      if (r.front() != field) records.push_back(r);
    }
    // The three-element record keeps the field name in the file, yet the run must still treat the
    // field as missing. It is loaded all the same, so the fact count below stays 14.
    records.push_back({std::string(field), "X", "extra"});  // not a value of the field
    c.rt.memory_files().put("blcase.kvi", case_file(records));
    // No keys are queued: a dialogue that waited for one would throw RunAborted.
    const RunOutcome outcome = run_consultation(c.ctx);
    EXPECT_TRUE(c.rt.titles(1).empty());
    EXPECT_EQ(c.rt.transcript(), "");
    EXPECT_EQ(c.facts.size(), records.size());
    // The decision writer ran and names the missing field.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.message.find(field), std::string::npos) << outcome.message;
  }
}

TEST(RunConsultation, AMissingCaseFileEndsTheRunWithoutWritingAnything) {
  Consultation c;
  const RunOutcome outcome = run_consultation(c.ctx);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.message.find("blcase.kvi"), std::string::npos) << outcome.message;
  EXPECT_TRUE(c.rt.memory_files().all().empty());
  EXPECT_TRUE(c.rt.windows.empty());
  EXPECT_TRUE(c.facts.empty());
}

TEST(RunConsultation, AnUnreadableLineEndsTheRunWithoutWritingAnything) {
  Consultation c;
  // The added line lacks its closing parenthesis.
  c.rt.memory_files().put("blcase.kvi",
                          case_file(caption("061579  ")) + "fact([\"judge\",\"X\"]\n");
  const RunOutcome outcome = run_consultation(c.ctx);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.message.find("blcase.kvi"), std::string::npos) << outcome.message;
  EXPECT_NE(outcome.message.find("15"), std::string::npos) << outcome.message;
  // The one file is the case file itself.
  EXPECT_EQ(c.rt.memory_files().all().size(), 1u);
  EXPECT_TRUE(c.rt.windows.empty());
  // The 14 readable records before the bad line are not kept either.
  EXPECT_TRUE(c.facts.empty());
}

TEST(RunConsultation, ADecisionThatCannotBeWrittenIsReported) {
  Consultation c;
  c.rt.memory_files().put("blcase.kvi", case_file(caption("040180  ")));
  // The editor still needs its F10, because the write fails after the editing.
  c.rt.memory_files().fail_writes_to("86-123D.KVI");
  c.keys({keys::f10});
  const RunOutcome outcome = run_consultation(c.ctx);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.message.find("86-123D.KVI"), std::string::npos) << outcome.message;
}

TEST(RunConsultation, AnAbortIsNotCaughtHere) {
  Consultation c;
  // This date passes the check, so the run gets as far as its first question.
  c.rt.memory_files().put("blcase.kvi", case_file(caption("061579  ")));
  // The years dialogue waits for a key that never comes.
  EXPECT_THROW(run_consultation(c.ctx), RunAborted);
  // The exception leaves the loaded facts in place.
  EXPECT_FALSE(c.facts.empty());
}

TEST(RunProgram, TheFactBaseIsEmptyAfterTheRunWhateverTheOutcome) {
  Consultation c;
  c.rt.memory_files().put("blcase.kvi", case_file(caption("040180  ")));
  c.keys({keys::f10});
  EXPECT_EQ(run_program(c.ctx).status, 0);
  EXPECT_TRUE(c.facts.empty());

  // A fresh fixture keeps the first run's files and keys out of the failing case.
  Consultation d;
  d.rt.memory_files().put("blcase.kvi", case_file(caption("040180  ")));
  d.rt.memory_files().fail_writes_to("86-123D.KVI");
  d.keys({keys::f10});
  EXPECT_EQ(run_program(d.ctx).status, 1);
  EXPECT_TRUE(d.facts.empty());
}

}  // namespace
}  // namespace kovi
