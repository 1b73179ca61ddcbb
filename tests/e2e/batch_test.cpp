// The kovi program in batch mode: each example case with its answers on
// standard input, and each way a run can end without a decision file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/docx.h"
#include "e2e/e2e_support.h"
#include "facts/record_text.h"
#include "support/golden.h"
#include "support/key_bytes.h"
#include "support/key_script.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

struct Example {
  std::string name;
  std::string stem;
  // Texts the decision must hold, in this order.
  std::vector<std::string> decision;
};

void PrintTo(const Example& example, std::ostream* out) {
  *out << example.name;
}

class ExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleTest, AnswersGiveTheTranscriptAndTheThreeFiles) {
  const Example& example = GetParam();
  Scratch scratch;
  scratch.copy_case(example.name);
  const Outcome run = run_kovi(scratch, read_file(example_dir(example.name) / "answers.keys"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, closing(example.stem));
  EXPECT_EQ(run.out, golden::expected(golden(example.name + ".out"), run.out));

  const std::string d_file = example.stem + "D.KVI", f_file = example.stem + "F.KVI";
  EXPECT_EQ(scratch.files(), decision_files(example.stem));
  const std::string r_file = example.stem + "R.KVI";
  // The reasons beside the decision, whole.
  EXPECT_EQ(scratch.file(r_file),
            golden::expected(golden(example.name + ".reasons"), scratch.file(r_file)));
  const std::string decision = scratch.file("SUGGESTN.KVI");
  EXPECT_EQ(scratch.file(d_file), decision) << "the editor was left with F10 at once";
  // The decision for a word processor is made from the decision file, with
  // the exhibit list of the fact file beside it: `--export` makes the same.
  const std::string docx = scratch.file(example.stem + "D.docx");
  // A list when the reasons weigh evidence (not the late claim, not the
  // survivor's 25-year route).
  const bool weighed =
      scratch.file(r_file).find("THE WEIGHING OF THE EVIDENCE") != std::string::npos;
  EXPECT_EQ(docx.find("EXHIBIT LIST") != std::string::npos, weighed);
  const Outcome exported = run_kovi(scratch, "", {"--export", d_file});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(scratch.file(example.stem + "D.docx"), docx);
  EXPECT_EQ(docx == decision_docx(scratch.file(d_file)), !weighed);
  std::size_t at = 0;
  for (const std::string& text : example.decision) {
    const std::size_t found = decision.find(text, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << text;
    if (found != std::string::npos) at = found + text.size();
  }

  // The fact file holds the case record and reads back as a case file.
  ParseError error;
  const auto records = parse_records(scratch.file(f_file), &error);
  ASSERT_TRUE(records) << describe_parse_error(f_file, error);
  const auto case_records = parse_records(scratch.file("blcase.kvi"), &error);
  ASSERT_TRUE(case_records);
  for (const Record& record : *case_records) {
    EXPECT_NE(std::find(records->begin(), records->end(), record), records->end());
  }
}

// The windows of F2 (why this question; the reasons in the decision editor)
// and F3 (the trace) print nothing in batch mode and take their keys as on
// the terminal: with each opened and closed before every key, a run writes
// the same files and the same standard output.
TEST_P(ExampleTest, WhyAndTraceWindowsBeforeEveryKeyChangeNothing) {
  const Example& example = GetParam();
  const std::string keys = read_file(example_dir(example.name) / "answers.keys");
  Scratch plain, explained;
  plain.copy_case(example.name);
  explained.copy_case(example.name);
  const Outcome first = run_kovi(plain, keys);
  const std::string before = std::string(kb::f2) + std::string(kb::esc) + std::string(kb::f3) +
                             std::string(kb::f3) + std::string(kb::f2) + std::string(kb::f2);
  const Outcome second = run_kovi(explained, key_script::before_each_key(keys, before));
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.out, golden::expected(golden(example.name + ".out"), second.out));
  EXPECT_EQ(explained.files(), plain.files());
  for (const std::string& name : plain.files()) {
    EXPECT_EQ(explained.file(name), plain.file(name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleTest,
    ::testing::Values(
        Example{"typical-road",
                "86-123",
                {"DECISION AND ORDER -- AWARDING BENEFITS", "finding that he",
                 "X-ray evidence by Board Certified Radiologists",
                 "\tAll of the X-ray reports in the record are positive for", "\t\t\t\tORDER",
                 "\tThe Director, Office of Workers' Compensation Programs, is ordered",
                 "augmented by two dependents,", "ANSEL V. MORROWAY\n"}},
        Example{"survivor-204",
                "86-0417",
                {"Before:  CAROLINE P. DUMAS\n", "DECISION AND ORDER -- AWARDING BENEFITS",
                 "the \nMiner RAYMOND J. HOLLOWAY hereafter referred to as the Miner, was",
                 "\tThe Miner died on or before March 1, 1978 and had",
                 // The survivors are entitled, not the Miner (Sec. 727.204(a)).
                 "and, thus, his eligible \nsurvivors are entitled to benefits under the Act",
                 // The route's findings: the years and the judge's paragraph.
                 "\tThe Claimant claimed 27 years of coal mine employment",
                 "\tThe respondent failed to establish that the miner", "\t\t\t\tORDER",
                 "Claimant of all benefits, to which", "augmented by one dependent,",
                 "CAROLINE P. DUMAS             \n", "Pellmarsh\nCPD:\n"}},
        Example{"rebuttal-410",
                "87-0733",
                {"DECISION AND ORDER -- DENIAL OF BENEFITS", "present and unrepresented.",
                 // DX-32, 0/0, was set aside by the selection of the readers.
                 "\tAll of the X-ray reports that count are positive for",
                 "has succeeded in rebutting the interim presumption",
                 "under Part 410, subpart D, of the regulations", "\t\t\t\tORDER",
                 "for benefits under the Act is denied."}},
        // Filed after March 31, 1980: Part 718 governs, and the findings and
        // the order are left to the judge at marked places.
        Example{"late-claim",
                "88-1102",
                {"DECISION AND ORDER -- [AWARDING OR DENYING BENEFITS]", "decides the claim of",
                 "governed by Part 718 of the regulations (20 CFR Part 718)",
                 "[FINDINGS UNDER PART 718: to be written by the judge]\n\n\t\t\t\tORDER\n\n"
                 "[ORDER UNDER PART 718: to be written by the judge]\n\n\n\n",
                 "NOTICE OF APPEAL RIGHTS:"}},
        Example{"xray-conflict",
                "86-0952",
                {"DECISION AND ORDER -- AWARDING BENEFITS", "\t\t\t\tORDER",
                 "augmented by one dependent,"}},
        Example{
            "named-employer",
            "87-0288",
            {"BLUE HOLLOW MINING COMPANY              |\n\t\tEmployer,", "\t\tParty-In-Interest\t|",
             "GORDON F. ASHBY, ESQ.\n\t\tFor the Employer\n\n", "For the Party-In-Interest\n\n",
             "\t\t\t\tORDER", "\tThe BLUE HOLLOW MINING COMPANY is ordered to pay",
             "augmented by three dependents,", "together with all interest"}}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(TypicalRoadTest, DecisionIsTheExpectedDocument) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  const Outcome run = run_kovi(scratch, read_file(example_dir("typical-road") / "answers.keys"));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string decision = scratch.file("86-123D.KVI");
  EXPECT_EQ(decision, with_today(golden::expected(golden("typical-road.decision"),
                                                  without_today(decision))));
}

// A claim filed on or after April 1, 1980 is governed by Part 718, which the
// program does not decide: the draft denies nothing on the merits and marks
// the places of the title, the findings and the order for the judge; the
// caption, the counsel, the hearing, the signature and the notice stand as
// in any decision.
TEST(LateClaimTest, DecisionLeavesThePart718FindingsAndOrderToTheJudge) {
  Scratch scratch;
  scratch.copy_case("late-claim");
  const Outcome run = run_kovi(scratch, read_file(example_dir("late-claim") / "answers.keys"));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string decision = scratch.file("88-1102D.KVI");
  EXPECT_EQ(decision, with_today(golden::expected(golden("late-claim.decision"),
                                                  without_today(decision))));
  for (const char* merits : {"DENIAL", "denie", "insufficient", "Parts 410 and 727", "727.203"}) {
    EXPECT_EQ(decision.find(merits), std::string::npos) << merits;
  }
}

TEST(TypicalRoadTest, TypedTextGoesIntoTheDecisionFile) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  std::string keys = read_file(example_dir("typical-road") / "answers.keys");
  keys.insert(keys.size() - kb::f10.size(), "Draft for review. ");
  const Outcome run = run_kovi(scratch, keys);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(scratch.file("86-123D.KVI"), "Draft for review. " + scratch.file("SUGGESTN.KVI"));
}

// Esc and Y in the decision editor save the draft as composed and keep the
// edits in a new D.SAV (never over a file); the end says where they went.
TEST(TypicalRoadTest, EscInTheDecisionEditorKeepsTheEditsBesideTheDraft) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  write_file(scratch.dir / "86-123D.SAV", "an earlier save");
  std::string keys = read_file(example_dir("typical-road") / "answers.keys");
  keys.replace(keys.size() - kb::f10.size(), kb::f10.size(),
               "MY EDITS " + std::string(kb::esc) + "y");
  const Outcome run = run_kovi(scratch, keys);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string draft = scratch.file("SUGGESTN.KVI");
  EXPECT_EQ(scratch.file("86-123D.KVI"), draft);
  EXPECT_EQ(scratch.file("86-123D1.SAV"), "MY EDITS " + draft);
  EXPECT_EQ(scratch.file("86-123D.SAV"), "an earlier save");
  EXPECT_EQ(run.err, closing("86-123") + "kovi: your edits of the draft kept in 86-123D1.SAV\n");
}

TEST(TypicalRoadTest, FactFileServesAsTheCaseFileOfALaterRun) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  ASSERT_EQ(run_kovi(scratch, read_file(example_dir("typical-road") / "answers.keys")).status, 0);
  const std::string first = scratch.file("SUGGESTN.KVI");
  fs::copy_file(scratch.dir / "86-123F.KVI", scratch.dir / "blcase.kvi",
                fs::copy_options::overwrite_existing);
  // Nothing is asked again: the one key is for the decision editor.
  const Outcome again = run_kovi(scratch, kb::f10);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(scratch.file("SUGGESTN.KVI"), first);
}

TEST(TypicalRoadTest, SecondRunReplacesTheThreeFiles) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  const std::string keys = read_file(example_dir("typical-road") / "answers.keys");
  std::string first_keys = keys;
  first_keys.insert(first_keys.size() - kb::f10.size(), "first ");
  ASSERT_EQ(run_kovi(scratch, first_keys).status, 0);
  const std::string first = scratch.file("86-123D.KVI");
  const Outcome second = run_kovi(scratch, keys);
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(scratch.file("86-123D.KVI"), scratch.file("SUGGESTN.KVI"));
  // The first run's edited decision is kept, and named.
  EXPECT_EQ(scratch.file("86-123D.BAK"), first);
  EXPECT_EQ(second.err, closing("86-123") + "kovi: the earlier decision kept as 86-123D.BAK\n");
  std::set<std::string> with_backup = decision_files("86-123");
  with_backup.insert("86-123D.BAK");
  EXPECT_EQ(scratch.files(), with_backup);
  // A third run with the same text keeps nothing more.
  ASSERT_EQ(run_kovi(scratch, keys).status, 0);
  EXPECT_EQ(scratch.files(), with_backup);
}

// A large case run again: its fact file and reasons (large files, which the
// run frees aside when it replaces them) come out as the first run's, the
// new files in place and nothing else left; whatever stands at the fact
// file's name (the large file, a link to one, a FIFO) is replaced without
// holding the run up, and what a link pointed at stays as it was.
TEST(TypicalRoadTest, ALargeCaseRunAgainReplacesItsLargeFilesWhateverStandsThere) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  std::string file = read_file(example_dir("typical-road") / "blcase.kvi");
  for (int i = 0; i < 100'000; ++i) {
    file += "fact([\"x_ray_evidence\",\"DX-" + std::to_string(100 + i) +
            "\",\"1/1\",\"1,2     \"])\n";
  }
  write_file(scratch.dir / "blcase.kvi", file);
  const std::string keys = read_file(example_dir("typical-road") / "answers.keys");
  const Outcome first = run_kovi(scratch, keys);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string fact_file = scratch.file("86-123F.KVI");
  const std::string reasons = scratch.file("86-123R.KVI");
  ASSERT_GT(fact_file.size(), std::size_t{2} << 20);
  ASSERT_GT(reasons.size(), std::size_t{1} << 20);
  const fs::path elsewhere = scratch.io / "a-fact-file";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"the large fact file of the first run", [] {}},
      {"a link to a large file",
       [&] {
         write_file(elsewhere, fact_file);
         fs::remove(scratch.dir / "86-123F.KVI");
         fs::create_symlink(elsewhere, scratch.dir / "86-123F.KVI");
       }},
      {"a FIFO",
       [&] {
         fs::remove(scratch.dir / "86-123F.KVI");
         mkfifo((scratch.dir / "86-123F.KVI").c_str(), 0644);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const Outcome again = run_kovi(scratch, keys);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, first.err);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scratch.dir / "86-123F.KVI")));
    EXPECT_TRUE(scratch.file("86-123F.KVI") == fact_file);
    EXPECT_TRUE(scratch.file("86-123R.KVI") == reasons);
    EXPECT_EQ(scratch.files(), decision_files("86-123"));
  }
  EXPECT_TRUE(read_file(elsewhere) == fact_file);
}

// A large case whose answer is changed in F4's review: the draft, the
// reasons and the exhibit list are made again (the reasons and the exhibit
// list while the draft is written, as the first time), and the files are
// those of a first run given that answer; F2 in the decision editor before
// and after changes nothing.
TEST(TypicalRoadTest, AnAnswerChangedInReviewGivesTheFilesOfAFirstRunWithIt) {
  std::string file = read_file(example_dir("typical-road") / "blcase.kvi");
  for (int i = 0; i < 30'000; ++i) {
    file += "fact([\"x_ray_evidence\",\"DX-" + std::to_string(100 + i) +
            "\",\"1/1\",\"1,2     \"])\n";
  }
  const std::string to_dependents = std::string(kb::enter) + std::string(kb::f10) +
                                    std::string(kb::f10) + std::string(kb::f10);
  Scratch reviewed;
  write_file(reviewed.dir / "blcase.kvi", file);
  const Outcome review =
      run_kovi(reviewed, to_dependents + "2" + std::string(kb::f2) + std::string(kb::esc) +
                             std::string(kb::f4) + std::string(kb::end) +
                             std::string(kb::enter) + "3" + std::string(kb::f2) +
                             std::string(kb::esc) + std::string(kb::f10));
  ASSERT_EQ(review.status, 0) << review.err;
  Scratch first;
  write_file(first.dir / "blcase.kvi", file);
  const Outcome direct = run_kovi(first, to_dependents + "3" + std::string(kb::f10));
  ASSERT_EQ(direct.status, 0) << direct.err;
  EXPECT_NE(reviewed.file("86-123D.KVI").find("augmented by three dependents"), std::string::npos);
  for (const char* name : {"86-123D.KVI", "86-123R.KVI", "SUGGESTN.KVI"}) {
    EXPECT_TRUE(reviewed.file(name) == first.file(name)) << name;
  }
  EXPECT_EQ(review.err, direct.err);
}

// The trace on standard output is a by-product: a reader that has gone away
// does not end the run, which still writes its three files.
TEST(TypicalRoadTest, StandardOutputWithoutAReaderStillGivesTheDecision) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  const Outcome run = run_kovi(scratch, read_file(example_dir("typical-road") / "answers.keys"), {},
                               Stdout::reader_gone);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, closing("86-123"));
  EXPECT_EQ(scratch.files(), decision_files("86-123"));
}

// Each way of ending without a decision file: its status, its message on
// standard error, and no file that it should not write.
TEST(EndingTest, WithoutADecisionFile) {
  struct Case {
    std::string name;
    std::string case_file;  // "" for none
    std::string keys;
    int status;
    std::string err;
    std::set<std::string> files;  // besides blcase.kvi
  };
  const std::string late = read_file(example_dir("late-claim") / "blcase.kvi");
  std::string no_hearing_date = late;
  {
    const std::size_t line = no_hearing_date.find("fact([\"date_of_hearing\"");
    no_hearing_date.erase(line, no_hearing_date.find('\n', line) + 1 - line);
  }
  std::string bad_date = late;
  bad_date.replace(bad_date.find("090987  "), 8, "130987  ");
  std::string short_number = late;
  short_number.replace(short_number.find("88-BLA-1102    "), 15, "88-BL");
  const std::string typical = read_file(example_dir("typical-road") / "blcase.kvi");
  const std::vector<Case> cases = {
      {"no case file",
       "",
       std::string(kb::f10),
       2,
       "kovi: blcase.kvi: No such file or directory\n",
       {}},
      {"a bad line",
       "fact([\"case_number\",\"88-BLA-1102\"])\nfact([\"claimant\",3])\n",
       std::string(kb::f10),
       2,
       "kovi: blcase.kvi:2:",
       {}},
      {"no hearing date",
       no_hearing_date,
       std::string(kb::f10),
       1,
       "kovi: blcase.kvi: the case record has no value for date_of_hearing\n"
       "kovi: the answers are saved in 88-1102F.SAV: add the value to it and use it as "
       "blcase.kvi\n",
       {"SUGGESTN.KVI", "88-1102F.SAV"}},
      {"a hearing date that is no date",
       bad_date,
       std::string(kb::f10),
       1,
       "kovi: blcase.kvi: the date_of_hearing value \"130987  \" is not a date\n"
       "kovi: the answers are saved in 88-1102F.SAV: correct the value in it and use it as "
       "blcase.kvi\n",
       {"SUGGESTN.KVI", "88-1102F.SAV"}},
      {"a short case number",
       short_number,
       std::string(kb::f10),
       1,
       "kovi: blcase.kvi: the case number \"88-BL\" is too short to name the decision files "
       "(case_number needs at least six characters)\n",
       {"SUGGESTN.KVI"}},
      {"input ends in the consultation",
       typical,
       std::string(kb::enter),
       3,
       "kovi: keyboard input ended\n",
       {}},
      {"input ends in the decision editor",
       typical,
       std::string(kb::enter) + std::string(kb::f10) + std::string(kb::f10) + std::string(kb::f10) +
           "2",
       3,
       "kovi: keyboard input ended\n",
       {"SUGGESTN.KVI", "86-123F.KVI"}},
      {"no input at all", typical, "", 3, "kovi: keyboard input ended\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    if (!c.case_file.empty()) write_file(scratch.dir / "blcase.kvi", c.case_file);
    const Outcome run = run_kovi(scratch, c.keys);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    std::set<std::string> expected = c.files;
    if (!c.case_file.empty()) expected.insert("blcase.kvi");
    EXPECT_EQ(scratch.files(), expected);
  }
}

TEST(EndingTest, MissingValueLeavesTheDraftUpToIt) {
  Scratch scratch;
  std::string case_file = read_file(example_dir("late-claim") / "blcase.kvi");
  const std::size_t line = case_file.find("fact([\"judge\"");
  case_file.erase(line, case_file.find('\n', line) + 1 - line);
  write_file(scratch.dir / "blcase.kvi", case_file);
  const Outcome run = run_kovi(scratch, kb::f10);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "kovi: blcase.kvi: the case record has no value for judge\n"
            "kovi: the answers are saved in 88-1102F.SAV: add the value to it and use it as "
            "blcase.kvi\n");
  EXPECT_TRUE(scratch.file("SUGGESTN.KVI")
                  .ends_with("[ORDER UNDER PART 718: to be written by the judge]\n\n\n\n"));
}

// A full disk: a tmpfs of four pages holds the case file, an earlier
// decision file, the draft and the fact file, and nothing more.
TEST(FullDiskTest, DecisionFileThatDoesNotFitKeepsTheEarlierOne) {
  Scratch scratch;
  const SmallDisk disk(scratch.dir, 16);
  if (!disk.mounted()) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root); the full disk is "
                    "covered by the failing writes of the decision writer's tests";
  }
  scratch.copy_case("typical-road");
  write_file(scratch.dir / "86-123D.KVI", "the decision of an earlier run\n");
  const Outcome run = run_kovi(scratch, read_file(example_dir("typical-road") / "answers.keys"));
  EXPECT_EQ(run.status, 1);
  // The edited text cannot go to a rescue file either: the disk is full
  // (the earlier decision cannot even be kept as D.BAK). It goes to the
  // system's temporary folder.
  const std::string rescue = (scratch.tmp / "86-123D.SAV").string();
  EXPECT_EQ(run.err,
            "kovi: 86-123D.BAK: No space left on device; the edited decision could not be saved "
            "elsewhere either: No space left on device; it was saved to " +
                rescue + "\n");
  EXPECT_EQ(read_file(rescue), scratch.file("SUGGESTN.KVI"));
  EXPECT_EQ(scratch.file("86-123D.KVI"), "the decision of an earlier run\n");
  EXPECT_EQ(scratch.files(),
            (std::set<std::string>{"blcase.kvi", "SUGGESTN.KVI", "86-123F.KVI", "86-123D.KVI"}))
      << "no temporary file is left behind";
}

// A disk with no room left once the case file is on it (0 KiB free: the
// draft cannot be written) or once the draft is (4 KiB free: the fact file
// cannot): the answers cannot go beside the case either; they go to the
// system's temporary folder, with the paragraph typed, and the message
// says where.
TEST(FullDiskTest, ADraftOrFactFileThatDoesNotFitKeepsTheAnswersInTheTemporaryFolder) {
  const std::string keys = std::string(kb::enter) + std::string(kb::enter) + "Typed_words" +
                           std::string(kb::f10) + std::string(kb::f10) + std::string(kb::f10) +
                           "2" + std::string(kb::f10);
  // The pages the case file and the draft take, from a run with room.
  Scratch roomy;
  roomy.copy_case("typical-road");
  ASSERT_EQ(run_kovi(roomy, keys).status, 0);
  const auto pages = [&](const std::string& name) {
    return (fs::file_size(roomy.dir / name) + 4095) / 4096;
  };
  struct Case {
    std::uintmax_t pages;
    std::string failing;
    std::set<std::string> left;
  };
  const std::vector<Case> cases = {
      {pages("blcase.kvi"), "SUGGESTN.KVI", {"blcase.kvi"}},
      {pages("blcase.kvi") + pages("SUGGESTN.KVI"), "86-123F.KVI", {"blcase.kvi", "SUGGESTN.KVI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    Scratch scratch;
    const SmallDisk disk(scratch.dir, c.pages * 4);
    if (!disk.mounted()) {
      GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root); the write faults are "
                      "covered by the program's tests with failing writes";
    }
    scratch.copy_case("typical-road");
    const Outcome run = run_kovi(scratch, keys);
    EXPECT_EQ(run.status, 1);
    const std::string rescue = (scratch.tmp / "86-123F.SAV").string();
    EXPECT_EQ(run.err,
              "kovi: " + c.failing +
                  ": No space left on device\n"
                  "kovi: 86-123F.SAV: No space left on device; the answers are saved in " +
                  rescue + ": use it as blcase.kvi to take the case up\n");
    EXPECT_NE(read_file(rescue).find("Typed_words"), std::string::npos);
    EXPECT_EQ(scratch.files(), c.left) << "nothing cut is left";
  }
}

// A stop, or a decision that cannot be composed, in a case folder that has
// no room for the F.SAV: the answers and the paragraph typed go to the
// system's temporary folder, and the message names the file and how to take
// the case up from it.
TEST(FullDiskTest, AStopOrADecisionThatCannotBeComposedKeepsTheAnswersInTheTemporaryFolder) {
  std::string no_judge = read_file(example_dir("late-claim") / "blcase.kvi");
  const std::size_t line = no_judge.find("fact([\"judge\"");
  no_judge.erase(line, no_judge.find('\n', line) + 1 - line);
  struct Case {
    std::string name;
    std::string case_file;
    std::string keys;
    int status;
    std::string err_before;  // then the line of the answers saved
    std::string saved;
    std::string what;  // what the line says to do with it
    std::string typed;  // a paragraph typed, found in the saved answers
  };
  const std::vector<Case> cases = {
      {"a stop with Ctrl-C", read_file(example_dir("typical-road") / "blcase.kvi"),
       std::string(kb::enter) + "Typed_words" + "\x03" + "y", 130,
       "kovi: stopped with Ctrl-C\nkovi: 86-123F.SAV: No space left on device; the fact base "
       "saved to ",
       "86-123F.SAV", ": use it as blcase.kvi to take the case up\n", "Typed_words"},
      {"no judge", no_judge, std::string(kb::f10), 1,
       "kovi: blcase.kvi: the case record has no value for judge\n"
       "kovi: 88-1102F.SAV: No space left on device; the answers are saved in ",
       "88-1102F.SAV", ": add the value to it and use it as blcase.kvi\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pages of what the run writes before it saves the answers, from a
    // run with room.
    Scratch roomy;
    write_file(roomy.dir / "blcase.kvi", c.case_file);
    ASSERT_EQ(run_kovi(roomy, c.keys).status, c.status);
    std::uintmax_t pages = 0;
    std::set<std::string> left;
    for (const std::string& name : roomy.files()) {
      if (name.ends_with(".SAV")) continue;
      pages += (fs::file_size(roomy.dir / name) + 4095) / 4096;
      left.insert(name);
    }
    Scratch scratch;
    const SmallDisk disk(scratch.dir, pages * 4);
    if (!disk.mounted()) {
      GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root); the saves that go to "
                      "the temporary folder are covered by the program's tests";
    }
    write_file(scratch.dir / "blcase.kvi", c.case_file);
    const Outcome run = run_kovi(scratch, c.keys);
    EXPECT_EQ(run.status, c.status);
    const fs::path rescue = scratch.tmp / c.saved;
    EXPECT_EQ(run.err, c.err_before + rescue.string() + c.what);
    EXPECT_EQ(read_file(rescue), read_file(roomy.dir / c.saved)) << "the answers, all of them";
    EXPECT_NE(read_file(rescue).find(c.typed), std::string::npos);
    EXPECT_EQ(scratch.files(), left) << "nothing cut is left";
  }
}

// A disk with room for the decision but not for its .docx: the decision
// is written (status 0), the .docx is a warning with the reason, and the
// .docx of the earlier decision is removed so that it cannot be taken for
// this one; every file written is named.
TEST(FullDiskTest, ADocxThatDoesNotFitIsAWarningAndTheEarlierOneGoes) {
  Scratch first;
  first.copy_case("typical-road");
  const std::string keys = read_file(example_dir("typical-road") / "answers.keys");
  ASSERT_EQ(run_kovi(first, keys).status, 0);
  const auto pages = [&](const std::string& name) {
    return (fs::file_size(first.dir / name) + 4095) / 4096;
  };
  std::uintmax_t total = 0;
  for (const std::string& name : first.files()) total += pages(name);
  // Room for the earlier decision kept as D.BAK and for any one new file
  // but the .docx.
  const std::uintmax_t room = pages("86-123D.docx") - 1;
  ASSERT_GE(room, std::max({pages("SUGGESTN.KVI"), pages("86-123F.KVI"), pages("86-123R.KVI")}));
  Scratch scratch;
  const SmallDisk disk(scratch.dir, (total + pages("86-123D.KVI") + room) * 4);
  if (!disk.mounted()) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root); the companions that "
                    "cannot be written are covered by the decision writer's tests";
  }
  for (const std::string& name : first.files()) {
    fs::copy_file(first.dir / name, scratch.dir / name);
  }
  const std::string edited = keys.substr(0, keys.size() - kb::f10.size()) + "Signed " +
                             std::string(kb::f10);
  const Outcome run = run_kovi(scratch, edited);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "kovi: the decision saved to 86-123D.KVI\n"
            "kovi: warning: the decision for a word processor could not be written to "
            "86-123D.docx: No space left on device\n"
            "kovi: the earlier 86-123D.docx was removed, so that it does not contradict the "
            "decision\n"
            "kovi: the reasons of the decision saved to 86-123R.KVI\n"
            "kovi: the fact file saved to 86-123F.KVI\n"
            "kovi: the draft saved to SUGGESTN.KVI\n"
            "kovi: the earlier decision kept as 86-123D.BAK\n");
  EXPECT_EQ(scratch.file("86-123D.KVI"), "Signed " + scratch.file("SUGGESTN.KVI"));
  EXPECT_EQ(scratch.file("86-123D.BAK"), first.file("86-123D.KVI"));
  EXPECT_EQ(scratch.files(), (std::set<std::string>{"blcase.kvi", "SUGGESTN.KVI", "86-123F.KVI",
                                                    "86-123D.KVI", "86-123R.KVI", "86-123D.BAK"}));
}

TEST(CommandLineTest, HelpVersionAndRefusal) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  const Outcome help = run_kovi(scratch, "", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: kovi")) << help.out;
  for (const char* text : {"blcase.kvi", "SUGGESTN.KVI", "F10", "Exit status", "129", "--resume",
                           "$TMPDIR", "open in another kovi", "memory ran out"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
  const Outcome version = run_kovi(scratch, "", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("kovi ")) << version.out;
  // A wrong use gets what is wrong and one line on where the usage is, not
  // the whole usage.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } wrong_uses[] = {
      {{"-x"}, "kovi: unknown argument \"-x\""},
      {{"blcase.kvi"},
       "kovi: unknown argument \"blcase.kvi\" (kovi is run without arguments in the folder of "
       "blcase.kvi)"},
      {{"--help", "--version"}, "kovi: --help takes no other argument"},
      {{"--export"}, "kovi: --export needs the decision file to write as a .docx: kovi --export FILE"},
      {{"--export", ""},
       "kovi: --export needs the decision file to write as a .docx: kovi --export FILE"},
      {{"--export", "a", "b"}, "kovi: --export takes one FILE, not 2: kovi --export FILE"},
      {{"-\x1b]0;x\a"}, "kovi: unknown argument \"-\\x1b]0;x\\x07\""},
  };
  for (const auto& use : wrong_uses) {
    const Outcome refused = run_kovi(scratch, "", use.args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, use.err + "\nkovi --help shows the usage\n");
  }
  EXPECT_EQ(scratch.files(), (std::set<std::string>{"blcase.kvi"})) << "nothing was written";
}

}  // namespace
}  // namespace kovi::e2e
