#include "app/write_decision.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/export.h"
#include "app/run.h"
#include "facts/record_text.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

const std::string kGolden = std::string(KOVI_SOURCE_DIR) + "/tests/document/golden/";
const std::string kNotice = "Review Board, Corbel Row, N.W., Suite 757, Pellmarsh 47110.\n\n";

TEST(FileStemTest, TakesTheFirstTwoCharactersAndTheSeventhOn) {
  struct Case {
    std::string case_number;
    std::optional<std::string> stem;
  };
  const std::vector<Case> cases = {
      {"86-ABC-123    ", "86-123"},
      {"86-ABC-123", "86-123"},
      {"86-ABC", "86"},  // exactly six characters
      {"86-AB", std::nullopt},
      {"", std::nullopt},
      {"  -ABC      ", ""},  // blanks only: the names "D.KVI" and "F.KVI"
      {"86-ABC/../../etc/x", "86_.._.._etc_x"},
      {"86-ABC\\x", "86_x"},
      {"8\x01-ABC-\t1\x7f", "8_-_1_"},
      {"86-ABC-1 2  ", "86-1 2"},
      // Characters, not bytes: an accented letter counts as one.
      {"\xc3\x84\xc3\x96-ABC-7", "\xc3\x84\xc3\x96-7"},
      {"\xc3\x84\xc3\x96-AB", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.case_number);
    EXPECT_EQ(file_stem(c.case_number), c.stem);
  }
}

// The typical road's fact base, with the case number it is given.
class WriteDecisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_typical_road(facts));
    rt.set_today({2026, 12, 22});
    draft = read_file(kGolden + "typical_road.txt");
  }
  // The typical road's fact base.
  static bool load_typical_road(FactBase& into) {
    ParseError error;
    const auto records = parse_records(read_file(kGolden + "typical_road_facts.kvi"), &error);
    if (!records) return false;
    for (const Record& record : *records) into.add_end(record);
    return true;
  }
  // A case number in front of the case record's own.
  void case_number(const std::string& value) { facts.add_front(make_fact({"case_number", value})); }
  bool run() {
    Context ctx{facts, rt};
    return run_decision_desk(ctx, &error);
  }
  const MemoryFiles& files() { return rt.memory_files(); }

  MemoryRuntime rt;
  FactBase facts;
  std::string draft;
  std::string error;
};

TEST_F(WriteDecisionTest, WritesTheDraftTheFactFileAndTheEditedDecision) {
  rt.push_keys("Draft of " + std::string(key_bytes::f10));
  ASSERT_TRUE(run()) << error;
  EXPECT_EQ(files().get("SUGGESTN.KVI"), draft);
  EXPECT_EQ(files().get("85-0042F.KVI"), format_fact_base(facts));
  EXPECT_EQ(files().get("85-0042D.KVI"), "Draft of " + draft);
  EXPECT_TRUE(files().exists("85-0042D.docx"));
  // The reasons beside the decision.
  EXPECT_TRUE(files().get("85-0042R.KVI").starts_with("REASONS FOR THE DECISION\n"));
  EXPECT_EQ(files().all().size(), 5u);
  EXPECT_EQ(rt.current_window(), 0);
  EXPECT_FALSE(rt.keys_left());
  EXPECT_TRUE(rt.transcript().empty());
}

// The run's .docx is made and written piece by piece, as --export writes
// it, never held whole; it is the same document, exhibit list and all.
TEST_F(WriteDecisionTest, TheDocxIsWrittenInPiecesAsTheExportWritesIt) {
  rt.push_keys("Signed " + std::string(key_bytes::f10));
  ASSERT_TRUE(run()) << error;
  const std::string docx = files().get("85-0042D.docx");
  EXPECT_GT(files().pieces_written("85-0042D.docx"), 1);
  ASSERT_TRUE(export_decision(rt.memory_files(), "85-0042D.KVI").err.empty());
  EXPECT_EQ(files().get("85-0042D.docx"), docx);
  EXPECT_NE(docx.find("EXHIBIT LIST"), std::string::npos);
}

TEST_F(WriteDecisionTest, FactFileIsWrittenBeforeTheEditorOpens) {
  rt.push_keys("typed");  // the input ends in the editor
  try {
    run();
    FAIL() << "the editor should still be waiting for a key";
  } catch (const RunAborted& aborted) {
    EXPECT_EQ(aborted.reason, RunAborted::Reason::input_ended);
    EXPECT_EQ(aborted.edited_text, "typed" + draft);
  }
  EXPECT_TRUE(files().exists("85-0042F.KVI"));
  EXPECT_FALSE(files().exists("85-0042D.KVI"));
  // The editing window over the screen, the editor's headers and message.
  EXPECT_EQ(rt.current_window(), 2);
  EXPECT_NE(rt.row_text(0).find("Edit the decision before saving"), std::string::npos);
  EXPECT_NE(rt.row_text(1).find("Suggested decision"), std::string::npos) << rt.row_text(1);
  EXPECT_NE(rt.row_text(1).find("85-0042D.KVI"), std::string::npos) << rt.row_text(1);
  bool message_shown = false;
  for (int row = 0; row < kScreenRows; ++row) {
    message_shown |=
        rt.row_text(row).find("Edit this decision and then press F10") != std::string::npos;
  }
  EXPECT_TRUE(message_shown);
  EXPECT_EQ(rt.attr_at(0, 0), 78);
}

TEST_F(WriteDecisionTest, AnAbandonedEditSavesTheTextAsOpened) {
  rt.push_keys("x" + std::string(key_bytes::esc) + "Y");
  ASSERT_TRUE(run()) << error;
  EXPECT_EQ(files().get("85-0042D.KVI"), draft);
}

TEST_F(WriteDecisionTest, ABlankStemNamesTheFilesByTheirSuffixAlone) {
  case_number("  -ABC      ");
  rt.push_keys(key_bytes::f10);
  ASSERT_TRUE(run()) << error;
  EXPECT_TRUE(files().exists("D.KVI"));
  EXPECT_TRUE(files().exists("F.KVI"));
}

TEST_F(WriteDecisionTest, UnsafeCharactersOfTheStemStayInTheFolder) {
  case_number("86-ABC/../x");
  rt.push_keys(key_bytes::f10);
  ASSERT_TRUE(run()) << error;
  EXPECT_TRUE(files().exists("86_.._xD.KVI"));
  EXPECT_TRUE(files().exists("86_.._xF.KVI"));
}

TEST_F(WriteDecisionTest, ShortCaseNumberKeepsTheDraftOnly) {
  case_number("86-AB");
  rt.push_keys(key_bytes::f10);
  EXPECT_FALSE(run());
  EXPECT_EQ(error,
            "blcase.kvi: the case number \"86-AB\" is too short to name the decision files "
            "(case_number needs at least six characters)");
  EXPECT_TRUE(files().get("SUGGESTN.KVI").ends_with(kNotice));
  EXPECT_EQ(files().all().size(), 1u);
  EXPECT_TRUE(rt.keys_left()) << "the editor does not open";
}

TEST_F(WriteDecisionTest, ValuesInMessagesShowNoControlCharacter) {
  case_number("\x1b\"\\\n");
  EXPECT_FALSE(run());
  EXPECT_EQ(error,
            "blcase.kvi: the case number \"\\x1b\\\"\\\\\\n\" is too short to name the "
            "decision files (case_number needs at least six characters)");
}

TEST_F(WriteDecisionTest, MissingValueKeepsWhatWasComposed) {
  FactBase without;
  for (const Record& record : facts.records(Kind::fact)) {
    if (record.at(0) != "date_of_hearing") without.add_end(record);
  }
  Context ctx{without, rt};
  rt.push_keys(key_bytes::f10);
  EXPECT_FALSE(run_decision_desk(ctx, &error));
  // The answers are kept, as a case file to take up once the value is added.
  EXPECT_EQ(error,
            "blcase.kvi: the case record has no value for date_of_hearing\n"
            "kovi: the answers are saved in 85-0042F.SAV: add the value to it and use it as "
            "blcase.kvi");
  const std::string partial = files().get("SUGGESTN.KVI");
  EXPECT_TRUE(partial.ends_with("and commonly is known as black lung. \n\n")) << partial;
  EXPECT_TRUE(draft.starts_with(partial));
  EXPECT_EQ(files().all().size(), 2u);
  EXPECT_EQ(files().get("85-0042F.SAV"), format_fact_base(without));
  EXPECT_TRUE(rt.keys_left());
}

TEST_F(WriteDecisionTest, DateThatCannotBeWordedIsNamed) {
  facts.add_front(make_fact({"date_claim_filed", "13XX79  "}));
  EXPECT_FALSE(run());
  EXPECT_EQ(error,
            "blcase.kvi: the date_claim_filed value \"13XX79  \" is not a date\n"
            "kovi: the answers are saved in 85-0042F.SAV: correct the value in it and use it as "
            "blcase.kvi");
}

// A decision that cannot be composed saves the fact base as on a hang-up:
// never over a file, "KOVI" without a stem, in the temporary folder when
// the case folder cannot take it, and a failed save is named.
TEST_F(WriteDecisionTest, AnswersOfADecisionThatCannotBeComposedAreSaved) {
  struct Case {
    const char* name;
    std::optional<std::string> case_number;  // nullopt: the record's own
    std::vector<std::string> taken;          // names already there
    std::vector<std::string> failing;        // names that cannot be written
    std::string saved_line;
  };
  const std::vector<Case> cases = {
      {"numbered",
       std::nullopt,
       {"85-0042F.SAV", "85-0042F1.SAV"},
       {},
       "kovi: the answers are saved in 85-0042F2.SAV: add the value to it"},
      {"no stem", "85-00", {}, {}, "kovi: the answers are saved in KOVIF.SAV: add the value"},
      {"full disk",
       std::nullopt,
       {},
       {"85-0042F.SAV"},
       "kovi: 85-0042F.SAV: No space left on device; the answers are saved in "
       "/tmp/85-0042F.SAV: add the value to it and use it as blcase.kvi"},
      {"full disk and temporary folder",
       std::nullopt,
       {},
       {"85-0042F.SAV", "/tmp/85-0042F.SAV"},
       "kovi: the answers could not be saved: 85-0042F.SAV: No space left on device; "
       "/tmp/85-0042F.SAV: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FactBase without;
    if (c.case_number) without.add_end(make_fact({"case_number", *c.case_number}));
    for (const Record& record : facts.records(Kind::fact)) {
      if (record.at(0) != "judge") without.add_end(record);
    }
    MemoryRuntime fresh;
    for (const std::string& name : c.taken) fresh.memory_files().put(name, "earlier");
    for (const std::string& name : c.failing) fresh.memory_files().fail_writes_to(name);
    Context ctx{without, fresh};
    std::string message;
    EXPECT_FALSE(run_decision_desk(ctx, &message));
    EXPECT_TRUE(message.starts_with("blcase.kvi: the case record has no value for judge\n"))
        << message;
    EXPECT_NE(message.find(c.saved_line), std::string::npos) << message;
    for (const std::string& name : c.taken) EXPECT_EQ(fresh.memory_files().get(name), "earlier");
  }
}

// A file that cannot be written is named with the system's reason, and a
// file of an earlier run is kept whole.
TEST_F(WriteDecisionTest, WriteFailureKeepsTheEarlierFile) {
  struct Case {
    std::string failing;
    std::vector<std::string> written;  // besides the earlier file
    bool editor_opens;
    std::string message_tail;
  };
  // When the draft or the fact file fails, the answers are kept as on a
  // hang-up; when the decision file fails, the edited text is rescued to a
  // new file.
  const std::string answers_kept =
      "\nkovi: the answers are saved in 85-0042F.SAV: use it as blcase.kvi to take the case up";
  const std::vector<Case> cases = {
      {"SUGGESTN.KVI", {"85-0042F.SAV"}, false, answers_kept},
      {"85-0042F.KVI", {"SUGGESTN.KVI", "85-0042F.SAV"}, false, answers_kept},
      {"85-0042D.KVI",
       {"SUGGESTN.KVI", "85-0042F.KVI", "85-0042D.SAV"},
       true,
       "; the edited decision was saved to 85-0042D.SAV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    MemoryRuntime fresh;
    fresh.memory_files().put(c.failing, "the earlier run's file");
    fresh.memory_files().fail_writes_to(c.failing);
    fresh.push_keys("new " + std::string(key_bytes::f10));
    Context ctx{facts, fresh};
    std::string message;
    EXPECT_FALSE(run_decision_desk(ctx, &message));
    EXPECT_EQ(message, c.failing + ": No space left on device" + c.message_tail);
    EXPECT_EQ(fresh.memory_files().get(c.failing), "the earlier run's file");
    for (const std::string& name : c.written) EXPECT_TRUE(fresh.memory_files().exists(name));
    EXPECT_EQ(fresh.memory_files().all().size(), c.written.size() + 1);
    EXPECT_EQ(fresh.keys_left(), !c.editor_opens);
    EXPECT_EQ(fresh.current_window(), 0);
    if (c.editor_opens) {
      EXPECT_EQ(fresh.memory_files().get("85-0042D.SAV").substr(0, 4), "new ");
    }
  }
}

// The reasons are written beside the decision once it is saved; when they
// cannot be, the run does not end as if all were well: the message names
// the file and the reason, and says that the decision itself was saved. An
// earlier run's reasons stay whole.
// Once the decision file is written the decision is: a companion (the
// .docx, the reasons) that cannot be written is a warning with the reason,
// and the file of an earlier decision under its name is removed, so that
// none is left to contradict the decision; the run succeeds and names every
// file it wrote.
TEST_F(WriteDecisionTest, ACompanionThatCannotBeWrittenIsAWarningAndTheEarlierOneGoes) {
  const std::string docx_fails =
      "kovi: warning: the decision for a word processor could not be written to "
      "85-0042D.docx: No space left on device\n";
  const std::string docx_removed =
      "kovi: the earlier 85-0042D.docx was removed, so that it does not contradict the "
      "decision\n";
  const std::string docx_saved = "kovi: the decision for a word processor saved to 85-0042D.docx\n";
  const std::string reasons_fails =
      "kovi: warning: the reasons of the decision could not be written to 85-0042R.KVI: No "
      "space left on device\n";
  const std::string reasons_removed =
      "kovi: the earlier 85-0042R.KVI was removed, so that it does not contradict the "
      "decision\n";
  const std::string reasons_saved = "kovi: the reasons of the decision saved to 85-0042R.KVI\n";
  struct Case {
    const char* what;
    std::vector<std::string> failing;
    bool earlier;  // the companions of an earlier run are there
    std::string companions;
  };
  const std::vector<Case> cases = {
      {"the .docx, an earlier one there", {"85-0042D.docx"}, true,
       docx_fails + docx_removed + reasons_saved},
      {"the .docx, none before", {"85-0042D.docx"}, false, docx_fails + reasons_saved},
      {"the reasons, earlier ones there", {"85-0042R.KVI"}, true,
       docx_saved + reasons_fails + reasons_removed},
      {"both", {"85-0042D.docx", "85-0042R.KVI"}, true,
       docx_fails + docx_removed + reasons_fails + reasons_removed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRuntime fresh;
    fresh.set_today({2026, 12, 22});
    if (c.earlier) {
      fresh.memory_files().put("85-0042D.docx", "the earlier run's docx");
      fresh.memory_files().put("85-0042R.KVI", "the earlier run's reasons");
    }
    for (const std::string& name : c.failing) fresh.memory_files().fail_writes_to(name);
    fresh.push_keys("new " + std::string(key_bytes::f10));
    FactBase own;
    ASSERT_TRUE(load_typical_road(own));
    Context ctx{own, fresh};
    DecisionWriting writing;
    ASSERT_TRUE(run_decision_desk(ctx, &error, &writing)) << error;
    EXPECT_EQ(writing.closing, "kovi: the decision saved to 85-0042D.KVI\n" + c.companions +
                                   "kovi: the fact file saved to 85-0042F.KVI\n"
                                   "kovi: the draft saved to SUGGESTN.KVI\n");
    const MemoryFiles& written = fresh.memory_files();
    EXPECT_EQ(written.get("85-0042D.KVI"), "new " + draft);
    for (const std::string& name : c.failing) EXPECT_FALSE(written.exists(name)) << name;
    EXPECT_EQ(fresh.current_window(), 0);
  }
}

TEST_F(WriteDecisionTest, SecondRunReplacesTheThreeFiles) {
  rt.push_keys("first " + std::string(key_bytes::f10));
  ASSERT_TRUE(run()) << error;
  rt.push_keys("second " + std::string(key_bytes::f10));
  ASSERT_TRUE(run()) << error;
  EXPECT_EQ(files().get("85-0042D.KVI"), "second " + draft);
  EXPECT_EQ(files().get("SUGGESTN.KVI"), draft);
  EXPECT_TRUE(files().exists("85-0042D.docx"));
  // The earlier decision, which differs, is kept beside them.
  EXPECT_EQ(files().get("85-0042D.BAK"), "first " + draft);
  EXPECT_EQ(files().all().size(), 6u);  // with the reasons
}

// An earlier decision file is kept as D.BAK (numbered, never over a file)
// when the new text differs from it, and named where the work went.
TEST_F(WriteDecisionTest, AnEarlierDecisionThatDiffersIsKept) {
  struct Case {
    const char* name;
    std::optional<std::string> earlier;
    std::vector<std::string> taken;
    std::optional<std::string> kept;
  };
  const std::vector<Case> cases = {
      {"no earlier decision", std::nullopt, {}, std::nullopt},
      {"the same text", "x" + draft, {}, std::nullopt},
      {"a different text", "judge's edits", {}, "85-0042D.BAK"},
      {"numbered", "judge's edits", {"85-0042D.BAK"}, "85-0042D1.BAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRuntime fresh;
    if (c.earlier) fresh.memory_files().put("85-0042D.KVI", *c.earlier);
    for (const std::string& name : c.taken) fresh.memory_files().put(name, "taken");
    fresh.push_keys("x" + std::string(key_bytes::f10));
    Context ctx{facts, fresh};
    DecisionWriting writing;
    ASSERT_TRUE(run_decision_desk(ctx, &error, &writing)) << error;
    EXPECT_EQ(fresh.memory_files().get("85-0042D.KVI"), "x" + draft);
    std::string closing =
        "kovi: the decision saved to 85-0042D.KVI\nkovi: the decision for a word processor "
        "saved to 85-0042D.docx\nkovi: the reasons of the decision saved to 85-0042R.KVI\n"
        "kovi: the fact file saved to 85-0042F.KVI\nkovi: the draft saved to SUGGESTN.KVI\n";
    if (c.kept) {
      EXPECT_EQ(fresh.memory_files().get(*c.kept), *c.earlier);
      closing += "kovi: the earlier decision kept as " + *c.kept + "\n";
    }
    EXPECT_EQ(writing.closing, closing);
    for (const std::string& name : c.taken) EXPECT_EQ(fresh.memory_files().get(name), "taken");
    EXPECT_EQ(fresh.memory_files().all().size(), 5 + c.taken.size() + (c.kept ? 1u : 0u));
  }
}

// A disk that stays full: on the terminal the editor stays open with the
// reason and F10 tries again; in batch mode the text goes to the temporary
// folder as a last resort.
TEST_F(WriteDecisionTest, AFullDiskKeepsTheEditedText) {
  {
    SCOPED_TRACE("terminal");
    MemoryRuntime fresh;
    fresh.memory_files().fail_writes_to("85-0042D.KVI");
    fresh.memory_files().fail_writes_to("85-0042D.SAV");
    // F10 fails; the text is still there, more is typed, then Ctrl-Y... and
    // the scripted keys end, which ends the run from inside the editor.
    fresh.push_keys("first " + std::string(key_bytes::f10) + "more ");
    Context ctx{facts, fresh};
    DecisionWriting writing;
    writing.interactive = true;
    try {
      run_decision_desk(ctx, &error, &writing);
      ADD_FAILURE() << "the editor was left";
    } catch (const RunAborted& aborted) {
      ASSERT_TRUE(aborted.edited_text);
      EXPECT_EQ(*aborted.edited_text, "more first " + draft);
    }
    EXPECT_NE(fresh.row_text(22).find("85-0042D.KVI: No space left on device - F10 tries again"),
              std::string::npos)
        << fresh.row_text(22);
  }
  {
    SCOPED_TRACE("batch");
    MemoryRuntime fresh;
    fresh.memory_files().fail_writes_to("85-0042D.KVI");
    fresh.memory_files().fail_writes_to("85-0042D.SAV");
    fresh.push_keys("first " + std::string(key_bytes::f10));
    Context ctx{facts, fresh};
    EXPECT_FALSE(run_decision_desk(ctx, &error));
    EXPECT_EQ(error,
              "85-0042D.KVI: No space left on device; the edited decision could not be saved "
              "elsewhere either: No space left on device; it was saved to /tmp/85-0042D.SAV");
    EXPECT_EQ(fresh.memory_files().get("/tmp/85-0042D.SAV"), "first " + draft);
  }
}

// Once the decision editor has opened, a run that ends anywhere in F4's
// review carries the editor's text out, for the program to keep.
TEST_F(WriteDecisionTest, AStopInTheReviewCarriesTheEditedText) {
  const std::string f4(key_bytes::f4);
  for (const std::string& keys : {f4, f4 + "y", f4 + "y\r"}) {
    SCOPED_TRACE(keys);
    MemoryRuntime fresh;
    fresh.set_today({2026, 12, 22});
    fresh.push_keys("MY EDITS " + keys);
    FactBase copy(facts);
    Context ctx{copy, fresh};
    try {
      run_decision_desk(ctx, &error);
      ADD_FAILURE() << "the keys ended in the review";
    } catch (const RunAborted& aborted) {
      EXPECT_EQ(aborted.reason, RunAborted::Reason::input_ended);
      EXPECT_EQ(aborted.edited_text, "MY EDITS " + draft);
    }
  }
}

// Esc on an edited draft in the decision editor: Y keeps the edits in a new
// D.SAV (numbered, never over a file) before the draft as composed is saved
// as the decision; any other key goes back to editing; when the edits
// cannot be kept the judge is told so and goes on editing. A draft that was
// not edited is saved at once, with nothing kept.
TEST_F(WriteDecisionTest, EscInTheDecisionEditorKeepsTheEdits) {
  const std::string esc(key_bytes::esc), f10(key_bytes::f10), f4(key_bytes::f4);
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> taken;  // names already there
    bool sav_fails;
    std::string decision;                // what D.KVI holds
    std::optional<std::string> kept_in;  // the file the edits went to
    std::optional<std::string> kept;     // and what it holds
  };
  const std::vector<Case> cases = {
      {"Y", "MY EDITS " + esc + "y", {}, false, draft, "85-0042D.SAV", "MY EDITS " + draft},
      {"numbered",
       "MY EDITS " + esc + "Y",
       {"85-0042D.SAV"},
       false,
       draft,
       "85-0042D1.SAV",
       "MY EDITS " + draft},
      {"another key",
       "MY EDITS " + esc + "n" + "MORE " + f10,
       {},
       false,
       "MY EDITS MORE " + draft,
       std::nullopt,
       std::nullopt},
      {"not edited", esc, {}, false, draft, std::nullopt, std::nullopt},
      {"cannot be kept",
       "MY EDITS " + esc + "y" + "x" + f10,
       {},
       true,
       "MY EDITS " + draft,
       std::nullopt,
       std::nullopt},
      // The editor opened again after F4 (N at the review's question) still
      // abandons to the draft as composed.
      {"after F4",
       "MY EDITS " + f4 + "n" + esc + "y",
       {},
       false,
       draft,
       "85-0042D.SAV",
       "MY EDITS " + draft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRuntime fresh;
    fresh.set_today({2026, 12, 22});
    for (const std::string& name : c.taken) fresh.memory_files().put(name, "taken");
    if (c.sav_fails) fresh.memory_files().fail_writes_to("85-0042D.SAV");
    fresh.push_keys(c.keys);
    FactBase copy(facts);
    Context ctx{copy, fresh};
    DecisionWriting writing;
    ASSERT_TRUE(run_decision_desk(ctx, &error, &writing)) << error;
    EXPECT_FALSE(fresh.keys_left());
    EXPECT_EQ(fresh.memory_files().get("85-0042D.KVI"), c.decision);
    for (const std::string& name : c.taken) EXPECT_EQ(fresh.memory_files().get(name), "taken");
    const bool kept_line =
        writing.closing.find("kovi: your edits of the draft kept in ") != std::string::npos;
    EXPECT_EQ(kept_line, c.kept_in.has_value()) << writing.closing;
    if (c.kept_in) {
      EXPECT_EQ(fresh.memory_files().get(*c.kept_in), *c.kept);
      EXPECT_TRUE(
          writing.closing.ends_with("kovi: your edits of the draft kept in " + *c.kept_in + "\n"))
          << writing.closing;
    } else if (c.taken.empty()) {
      EXPECT_FALSE(fresh.memory_files().exists("85-0042D.SAV"));
    }
  }
}

// The question names the file the edits would go to, whole, in the window
// over the editor.
TEST_F(WriteDecisionTest, EscAsksWithTheNameOfTheFileTheEditsGoTo) {
  rt.memory_files().put("85-0042D.SAV", "taken");
  rt.push_keys("MY EDITS " + std::string(key_bytes::esc));
  try {
    run();
    ADD_FAILURE() << "the question should still be waiting for a key";
  } catch (const RunAborted& aborted) {
    EXPECT_EQ(aborted.edited_text, "MY EDITS " + draft);
  }
  std::string screen;
  for (int row = 0; row < kScreenRows; ++row) screen += rt.row_text(row) + "\n";
  for (const char* line : {"Abandon your edits and save the draft as composed? Your edits are",
                           "kept in 85-0042D1.SAV (Y/N)"}) {
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  }
}

}  // namespace
}  // namespace kovi
