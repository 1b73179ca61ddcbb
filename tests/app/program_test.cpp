/*
 * Drives whole runs of run_kovi with scripted keys, then checks the end status, the message and
 * the files left behind. Case files and keys must be in place before the call, because the run
 * reads them as it goes and stops where the script stops. Plain MemoryRuntime treats used-up keys
 * as the end of input, while HangingUpRuntime turns the same point into a hang-up, which makes the
 * program save its work. The write fault test uses a real folder and BatchRuntime instead, with
 * one system call replaced.
 */
#include "app/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "facts/record_text.h"
#include "platform/batch_runtime.h"
#include "platform/memory_runtime.h"
#include "platform/posix_files.h"
#include "support/examples.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

// A run time whose terminal hangs up once the scripted keys are used up.
class HangingUpRuntime : public MemoryRuntime {
 public:
  // The length of the script decides where the line drops: the throw comes at the first read after
  // the last key, in whatever editor or question is then open.
  int read_char() override {
    if (!keys_left()) throw RunAborted{RunAborted::Reason::hangup, std::nullopt};
    return MemoryRuntime::read_char();
  }
};

// The keys of the typical road up to the decision editor.
const std::string kToTheDecision = std::string(kb::enter) + std::string(kb::f10) +
                                   std::string(kb::f10) + std::string(kb::f10) + "2";

// The run time is a template parameter because run_kovi must be handed the derived object for its
// read_char to be used. GoogleTest builds a new fixture for each test, so files and keys don't
// carry over.
template <typename Rt>
class ProgramTestOn : public ::testing::Test {
 protected:
  // Runs before the test body, so a test that needs another case puts its own blcase.kvi over this
  // one.
  void SetUp() override {
    rt.memory_files().put("blcase.kvi", example_file("typical-road", "blcase.kvi"));
  }
  // Gives nullopt when the text doesn't parse, which callers must tell apart from a list without
  // the wanted record. The details of the parse error are dropped.
  std::optional<std::vector<Record>> records_of(const std::string& name) {
    ParseError error;
    return parse_records(rt.memory_files().get(name), &error);
  }
  // False also when the file can't be parsed, so use it to show that a record is there; a false
  // result alone doesn't prove that it is missing from a sound file.
  bool has_record(const std::string& file, const Record& record) {
    const auto records = records_of(file);
    if (!records) return false;
    for (const Record& r : *records) {
      if (r == record) return true;
    }
    return false;
  }
  Rt rt;
};

using ProgramTest = ProgramTestOn<MemoryRuntime>;
using StoppedProgramTest = ProgramTestOn<HangingUpRuntime>;

TEST_F(ProgramTest, TypicalRoadWritesTheThreeFiles) {
  rt.push_keys(example_file("typical-road", "answers.keys"));
  const ProgramEnd end = run_kovi(rt, false);
  EXPECT_EQ(end.status, kStatusWritten);
  // Where the work went.
  EXPECT_EQ(end.message,
            "kovi: the decision saved to 86-123D.KVI\n"
            "kovi: the decision for a word processor saved to 86-123D.docx\n"
            "kovi: the reasons of the decision saved to 86-123R.KVI\n"
            "kovi: the fact file saved to 86-123F.KVI\n"
            "kovi: the draft saved to SUGGESTN.KVI\n");
  const MemoryFiles& files = rt.memory_files();
  EXPECT_TRUE(files.get("SUGGESTN.KVI").find("AWARDING BENEFITS") != std::string::npos);
  // These scripted answers leave the draft unchanged in the editor, so the saved decision must
  // equal it byte for byte.
  EXPECT_EQ(files.get("86-123D.KVI"), files.get("SUGGESTN.KVI"));
  EXPECT_TRUE(has_record("86-123F.KVI", make_fact({"no_of_dependents", "2"})));
  // The case file, the three files, the decision for a word processor and
  // the reasons beside the decision.
  EXPECT_TRUE(files.exists("86-123D.docx"));
  EXPECT_TRUE(files.get("86-123R.KVI").starts_with("REASONS FOR THE DECISION\n"));
  EXPECT_EQ(files.all().size(), 6u);
}

TEST_F(ProgramTest, EndOfInputStopsWithoutWritingMore) {
  rt.push_keys(std::string(kb::enter));  // ends in the first paragraph editor
  const ProgramEnd end = run_kovi(rt, false);
  // End of input is not a hang-up: no .SAV file is made and the message has no hint about taking
  // the case up.
  EXPECT_EQ(end.status, kStatusInputEnded);
  EXPECT_EQ(end.message, "kovi: keyboard input ended\n");
  EXPECT_EQ(rt.memory_files().all().size(), 1u) << "only the case file";
}

TEST_F(ProgramTest, EndOfInputInTheDecisionEditorKeepsTheFilesWritten) {
  rt.push_keys(kToTheDecision);
  EXPECT_EQ(run_kovi(rt, false).status, kStatusInputEnded);
  EXPECT_TRUE(rt.memory_files().exists("SUGGESTN.KVI"));
  EXPECT_TRUE(rt.memory_files().exists("86-123F.KVI"));
  EXPECT_FALSE(rt.memory_files().exists("86-123D.KVI"));
  // The case file, the draft and the fact file: the last two are written before the decision
  // editor asks for its first key, so ending there can't lose them.
  EXPECT_EQ(rt.memory_files().all().size(), 3u);
}

TEST_F(ProgramTest, FailuresGiveTheirStatusAndMessage) {
  struct Case {
    const char* name;
    // With nullopt no blcase.kvi is stored at all, which differs from storing an empty one.
    std::optional<std::string> case_file;
    int status;
    // Left empty when only the place of the error is checked, not its wording.
    std::string message;
    // Compared in the order in which all() lists the files, so 88-1102F.SAV has to stand before
    // SUGGESTN.KVI.
    std::vector<std::string> written;
  };
  // Refused claims: the decision writer runs at once.
  std::string no_hearing_date = example_file("late-claim", "blcase.kvi");
  const std::size_t line = no_hearing_date.find("fact([\"date_of_hearing\"");
  // The count runs from the start of the fact through its newline; the added 1 takes the newline
  // too, so that no blank line is left for the parser.
  no_hearing_date.erase(line, no_hearing_date.find('\n', line) + 1 - line);
  std::string short_number = example_file("late-claim", "blcase.kvi");
  // The 15 characters are the 11 of the number and its 4 padding spaces. What remains, 88-BL, has
  // five characters, one fewer than the six needed for a file name.
  short_number.replace(short_number.find("88-BLA-1102    "), 15, "88-BL");
  const std::vector<Case> cases = {
      {"no case file",
       std::nullopt,
       kStatusBadInput,
       "kovi: blcase.kvi: No such file or directory\n",
       {}},
      {"a bad line",
       "fact([\"case_number\",\"86-ABC-123\"])\nfact([\"claimant\" \"X\"])\n",
       kStatusBadInput,
       "",
       {}},
      {"no hearing date",
       no_hearing_date,
       kStatusNotWritten,
       "kovi: blcase.kvi: the case record has no value for date_of_hearing\n"
       "kovi: the answers are saved in 88-1102F.SAV: add the value to it and use it as "
       "blcase.kvi\n",
       {"88-1102F.SAV", "SUGGESTN.KVI"}},
      {"a short case number",
       short_number,
       kStatusNotWritten,
       "kovi: blcase.kvi: the case number \"88-BL\" is too short to name the decision files "
       "(case_number needs at least six characters)\n",
       {"SUGGESTN.KVI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own run time: the fixture's already holds a blcase.kvi, which would
    // spoil the case without one, and files from one case would show up in the next.
    MemoryRuntime fresh;
    if (c.case_file) fresh.memory_files().put("blcase.kvi", *c.case_file);
    // A refused claim asks nothing: every key is for the decision editor.
    fresh.push_keys(std::string(kb::f10));
    const ProgramEnd end = run_kovi(fresh, false);
    EXPECT_EQ(end.status, c.status);
    if (!c.message.empty()) {
      EXPECT_EQ(end.message, c.message);
    } else {
      // The second line of that case lacks the comma between its two strings, hence the 2 in the
      // expected place.
      EXPECT_TRUE(end.message.starts_with("kovi: blcase.kvi:2:")) << end.message;
    }
    std::vector<std::string> written;
    for (const auto& [name, content] : fresh.memory_files().all()) {
      if (name != "blcase.kvi") written.push_back(name);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_TRUE(fresh.transcript().find("kovi:") == std::string::npos)
        << "batch mode shows no message on standard output";
  }
}

// Keeps the screen as it stood when the first key was read.
class ScreenAtFirstKey : public MemoryRuntime {
 public:
  // The copy is taken before the key is handed on, since the program may clear the message once it
  // has it. Each row adds a newline, so the text is no longer empty after the first read and later
  // reads leave it alone.
  int read_char() override {
    if (screen_.empty()) {
      for (int row = 0; row < kScreenRows; ++row) screen_ += row_text(row) + "\n";
    }
    return MemoryRuntime::read_char();
  }
  const std::string& screen_text() const { return screen_; }

 private:
  std::string screen_;
};

TEST_F(ProgramTest, InteractiveFailureIsShownUntilAKeyIsPressed) {
  ScreenAtFirstKey fresh;
  fresh.push_keys("x");
  // True selects the interactive mode, in which the failure is shown on the screen as well as
  // returned in end.message.
  const ProgramEnd end = run_kovi(fresh, true);
  EXPECT_EQ(end.status, kStatusBadInput);
  EXPECT_EQ(end.message, "kovi: blcase.kvi: No such file or directory\n");
  EXPECT_NE(fresh.screen_text().find("kovi: blcase.kvi: No such file or directory"),
            std::string::npos)
      << fresh.screen_text();
  EXPECT_NE(fresh.screen_text().find("Press any key to end."), std::string::npos);
  EXPECT_FALSE(fresh.keys_left()) << "the key that dismisses the message";
  // The display of the failure must leave window 0 current and write nothing to the transcript.
  EXPECT_EQ(fresh.current_window(), 0);
  EXPECT_EQ(fresh.transcript(), "");
}

TEST_F(StoppedProgramTest, HangUpInTheConsultationSavesTheFactBase) {
  // The years confirmed, then a paragraph being edited when the line drops.
  rt.push_keys(std::string(kb::enter) + "Typed in the paragraph. ");
  const ProgramEnd end = run_kovi(rt, false);
  EXPECT_EQ(end.status, kStatusStopped);
  EXPECT_EQ(end.message,
            "kovi: stopped from outside\n"
            "kovi: the fact base saved to 86-123F.SAV\n"
            "kovi: run kovi again here to take the case up, or kovi --resume\n");
  // The value accepted with Enter is already a fact when the line drops, so it must be in the
  // save.
  EXPECT_TRUE(has_record("86-123F.SAV", make_fact({"cme", "12"})));
  const auto records = records_of("86-123F.SAV");
  ASSERT_TRUE(records);
  bool typed_paragraph = false;
  for (const Record& r : *records) {
    // The paragraph was never closed with F10, yet its text must be saved under its name. The |=
    // keeps a match found earlier when later records don't match.
    typed_paragraph |= r.kind() == Kind::logtext && r.at(0) == "positive_x_ray_evidence" &&
                       r.at(1).find("Typed in the paragraph. ") != std::string::npos;
  }
  EXPECT_TRUE(typed_paragraph);
  // The run stopped before there was a decision, so neither a decision save nor a draft may
  // appear.
  EXPECT_FALSE(rt.memory_files().exists("86-123D.SAV"));
  EXPECT_FALSE(rt.memory_files().exists("SUGGESTN.KVI"));
}

TEST_F(StoppedProgramTest, HangUpInTheDecisionEditorSavesTheText) {
  // Occupies the first choice of name. The save must move on to 86-123D1.SAV, while the fact base,
  // whose name is free, keeps 86-123F.SAV.
  rt.memory_files().put("86-123D.SAV", "an earlier save");
  rt.push_keys(kToTheDecision + "Signed: ");
  const ProgramEnd end = run_kovi(rt, false);
  EXPECT_EQ(end.status, kStatusStopped);
  EXPECT_EQ(end.message,
            "kovi: stopped from outside\n"
            "kovi: the fact base saved to 86-123F.SAV\n"
            "kovi: the decision being edited saved to 86-123D1.SAV\n"
            "kovi: run kovi again here to take the case up, or kovi --resume\n");
  EXPECT_EQ(rt.memory_files().get("86-123D.SAV"), "an earlier save");
  // The editor starts at the top of the draft, so the typed words stand before its unchanged text.
  EXPECT_EQ(rt.memory_files().get("86-123D1.SAV"),
            "Signed: " + rt.memory_files().get("SUGGESTN.KVI"));
  // Nothing typed in the decision editor changes the facts, so the save equals the fact file
  // written before the editor opened.
  EXPECT_EQ(rt.memory_files().get("86-123F.SAV"), rt.memory_files().get("86-123F.KVI"));
}

TEST_F(StoppedProgramTest, WithoutAStemKoviNamesTheSavedFiles) {
  // A case number too short for a stem still lets the consultation run.
  std::string case_file = example_file("typical-road", "blcase.kvi");
  // Replaces the number and its padding, 15 characters in all, with five. That is too few for a
  // stem, so the save falls back to KOVIF.SAV.
  case_file.replace(case_file.find("86-ABC-123     "), 15, "86-AB");
  rt.memory_files().put("blcase.kvi", case_file);
  rt.push_keys(std::string(kb::enter));
  const ProgramEnd end = run_kovi(rt, false);
  EXPECT_EQ(end.status, kStatusStopped);
  EXPECT_EQ(end.message,
            "kovi: stopped from outside\n"
            "kovi: the fact base saved to KOVIF.SAV\n"
            "kovi: run kovi again here to take the case up, or kovi --resume\n");
  EXPECT_TRUE(has_record("KOVIF.SAV", make_fact({"case_number", "86-AB"})));
}

// A save that cannot go beside the case goes to the system's temporary
// folder, named after why not beside it; one that cannot go there either is
// named with both reasons. Neither is found by kovi --resume in the case
// folder, so the hint says how to take it up instead.
TEST_F(StoppedProgramTest, AFailedSaveIsNamed) {
  // The first case blocks only the case folder, the second the temporary folder too. The message
  // must then give both reasons and claim no save.
  const struct {
    std::vector<std::string> failing;
    std::string message;
  } cases[] = {
      {{"86-123F.SAV"},
       "kovi: stopped from outside\n"
       "kovi: 86-123F.SAV: No space left on device; the fact base saved to /tmp/86-123F.SAV: "
       "use it as blcase.kvi to take the case up\n"},
      {{"86-123F.SAV", "/tmp/86-123F.SAV"},
       "kovi: stopped from outside\n"
       "kovi: 86-123F.SAV: No space left on device; /tmp/86-123F.SAV: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing.size());
    HangingUpRuntime fresh;
    fresh.memory_files().put("blcase.kvi", example_file("typical-road", "blcase.kvi"));
    for (const std::string& name : c.failing) fresh.memory_files().fail_writes_to(name);
    fresh.push_keys(std::string(kb::enter));
    const ProgramEnd end = run_kovi(fresh, false);
    EXPECT_EQ(end.status, kStatusStopped);
    EXPECT_EQ(end.message, c.message);
    // One blocked name means that the temporary folder took the file; with two it must not exist
    // there.
    EXPECT_EQ(fresh.memory_files().exists("/tmp/86-123F.SAV"), c.failing.size() == 1);
  }
}

// The text of the decision editor, when the folder cannot take it, goes to
// the temporary folder too, beside the fact base.
TEST_F(StoppedProgramTest, WhatTheFolderCannotTakeGoesToTheTemporaryFolder) {
  // Only the .SAV names are blocked. The draft and 86-123F.KVI are still written, and serve below
  // as the expected contents of the two saves.
  rt.memory_files().fail_writes_to("86-123F.SAV");
  rt.memory_files().fail_writes_to("86-123D.SAV");
  rt.push_keys(kToTheDecision + "Signed: ");
  const ProgramEnd end = run_kovi(rt, false);
  EXPECT_EQ(end.status, kStatusStopped);
  EXPECT_EQ(end.message,
            "kovi: stopped from outside\n"
            "kovi: 86-123F.SAV: No space left on device; the fact base saved to /tmp/86-123F.SAV: "
            "use it as blcase.kvi to take the case up\n"
            "kovi: 86-123D.SAV: No space left on device; the decision being edited saved to "
            "/tmp/86-123D.SAV\n");
  EXPECT_EQ(rt.memory_files().get("/tmp/86-123F.SAV"), rt.memory_files().get("86-123F.KVI"));
  EXPECT_EQ(rt.memory_files().get("/tmp/86-123D.SAV"),
            "Signed: " + rt.memory_files().get("SUGGESTN.KVI"));
}

// A write fault (EIO) on the first files of the decision, in a real folder
// whose writes to that one file fail as a failing device's do: the run ends
// with status 1 naming the file and the system's reason, and the answers
// and the paragraph typed in the consultation are kept in F.SAV first.
TEST(WriteFaultTest, AFaultOnTheDraftOrTheFactFileKeepsTheAnswersAndTheParagraphs) {
  // The road of kToTheDecision with an extra Enter and a text typed into a paragraph before the
  // F10 keys. The last F10 is for the decision editor, should the run get that far.
  const std::string keys = std::string(kb::enter) + std::string(kb::enter) +
                           "Typed_in_the_consultation" + std::string(kb::f10) +
                           std::string(kb::f10) + std::string(kb::f10) + "2" +
                           std::string(kb::f10);
  for (const std::string failing : {"SUGGESTN.KVI", "86-123F.KVI"}) {
    SCOPED_TRACE(failing);
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array. Each
    // pass gets a folder of its own.
    char name[] = "/tmp/kovi-fault-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path folder = name;
    std::ofstream(folder / "blcase.kvi", std::ios::binary)
        << example_file("typical-road", "blcase.kvi");
    std::ofstream(folder / "keys", std::ios::binary) << keys;
    // Writes to the temporary file of the failing name fail.
    PosixFiles::SystemCalls calls = PosixFiles::real_calls();
    // A write call knows only its descriptor, so the path is looked up through /proc/self/fd. The
    // lambda holds failing by reference, which works because files lives no longer than this pass
    // of the loop.
    calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
      // readlink adds no terminating zero; the zeroed array and the one byte held back supply it.
      char target[4096] = {};
      const std::string link = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
      if (n > 0 && std::string(target).find("/." + failing + ".tmp") != std::string::npos) {
        // A failing system call returns -1 with the reason in errno, and EIO is what becomes
        // "Input/output error" in the message.
        errno = EIO;
        return -1;
      }
      // Other files go through, including the save: with 86-123F.KVI failing, the temporary file
      // of 86-123F.SAV doesn't match.
      return ::write(fd, data, size);
    };
    PosixFiles files(folder.string(), "", calls);
    const int in = open((folder / "keys").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    ProgramEnd end;
    {
      // The run time works on in and out, so the block ends it before they are closed; end is
      // declared outside to outlast it.
      BatchRuntime rt(in, out, files, nullptr);
      std::string error;
      ASSERT_TRUE(rt.start(&error)) << error;
      end = run_kovi(rt, false);
    }
    close(in);
    close(out);
    EXPECT_EQ(end.status, kStatusNotWritten);
    EXPECT_EQ(end.message, "kovi: " + failing +
                               ": Input/output error\n"
                               "kovi: the answers are saved in 86-123F.SAV: use it as blcase.kvi "
                               "to take the case up\n");
    // Read from the disk itself, so the check doesn't depend on the file object whose writes were
    // tampered with.
    std::ifstream saved(folder / "86-123F.SAV", std::ios::binary);
    std::ostringstream content;
    content << saved.rdbuf();
    EXPECT_NE(content.str().find("Typed_in_the_consultation"), std::string::npos)
        << content.str();
    // The fault strikes the temporary file, so the real name must not appear, not even with part
    // of the text.
    EXPECT_FALSE(std::filesystem::exists(folder / failing));
    std::filesystem::remove_all(folder);
  }
}

// --resume is taken as well. A command must be the sole argument and match exactly: a second word
// is refused even if both are valid, and --resume accepts no file name.
TEST(ArgumentsTest, OnlyHelpAndVersionAreTaken) {
  EXPECT_EQ(parse_arguments({}), Command::consult);
  EXPECT_EQ(parse_arguments({"--help"}), Command::help);
  EXPECT_EQ(parse_arguments({"--version"}), Command::version);
  EXPECT_EQ(parse_arguments({"--resume"}), Command::resume);
  EXPECT_EQ(parse_arguments({"--resume", "86-123F.SAV"}), Command::refuse);
  EXPECT_EQ(parse_arguments({"-h"}), Command::refuse);
  EXPECT_EQ(parse_arguments({"blcase.kvi"}), Command::refuse);
  EXPECT_EQ(parse_arguments({"--help", "--version"}), Command::refuse);
  EXPECT_EQ(parse_arguments({""}), Command::refuse);
}

}  // namespace
}  // namespace kovi

namespace kovi {
namespace {

// Keeps the screen as it stood when the second key was read (the answer
// to the stop question).
class ScreenAtSecondKey : public MemoryRuntime {
 public:
  // The first read delivers Ctrl-C and the second the answer, so the copy is made while the
  // question still stands. Testing for exactly 2 keeps later reads from adding to it.
  int read_char() override {
    if (++reads_ == 2) {
      for (int row = 0; row < kScreenRows; ++row) screen_ += row_text(row) + "\n";
    }
    return MemoryRuntime::read_char();
  }
  const std::string& screen_text() const { return screen_; }

 private:
  int reads_ = 0;
  std::string screen_;
};

TEST(StopKeyTest, CtrlCAsksWithTheNameTheAnswersWouldBeSavedTo) {
  ScreenAtSecondKey rt;
  rt.memory_files().put("blcase.kvi", example_file("typical-road", "blcase.kvi"));
  // With the plain name occupied, the question has to work out the numbered one before anything is
  // saved.
  rt.memory_files().put("86-123F.SAV", "taken");
  rt.push_keys(std::string(kb::ctrl_c) + "y");
  const ProgramEnd end = run_kovi(rt, true);
  EXPECT_EQ(end.status, kStatusStopKey);
  EXPECT_EQ(end.message,
            "kovi: stopped with Ctrl-C\n"
            "kovi: the fact base saved to 86-123F1.SAV\n"
            "kovi: run kovi again here to take the case up, or kovi --resume\n");
  // The name promised in the question must be the one the save then uses, 86-123F1.SAV in both
  // texts.
  EXPECT_NE(rt.screen_text().find("Stop now? Your answers are kept in 86-123F1.SAV (Y/N)"),
            std::string::npos)
      << rt.screen_text();
  EXPECT_EQ(rt.memory_files().get("86-123F.SAV"), "taken");
}

}  // namespace
}  // namespace kovi
