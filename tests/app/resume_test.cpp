// Taking up a stopped consultation: which save is the case's newest, the
// offer on the terminal, --resume, and the saves renamed once the decision
// is written.
#include "app/resume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/memory_runtime.h"
#include "support/examples.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

const std::string kF10(kb::f10);
// The typical road: the years, the X-ray paragraph, the rebuttal menu and
// its paragraph, the dependents; then the decision editor.
const std::string kAnswers = example_file("typical-road", "answers.keys");
const std::string kToTheDecision = std::string(kb::enter) + kF10 + kF10 + kF10 + "2";
constexpr std::string_view kOffer = "A stopped consultation of 86-ABC-123 was saved in";

TEST(SaveNameTest, TheStemsFactAndDecisionSaves) {
  struct Case {
    const char* name;
    char kind;
    bool save;
  };
  const std::vector<Case> cases = {
      {"86-123F.SAV", 'F', true},   {"86-123F12.SAV", 'F', true},     {"86-123D.SAV", 'D', true},
      {"86-123D.SAV", 'F', false},  {"86-123F.SAV.DONE", 'F', false}, {"86-123FX.SAV", 'F', false},
      {"86-1234F.SAV", 'F', false}, {"86-123F.KVI", 'F', false},      {"86-123F.SA", 'F', false},
      {"86-123", 'F', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_save_name(c.name, "86-123", c.kind), c.save);
  }
}

TEST(NewestStoppedTest, TheNewestSaveAndTheDecisionTextWrittenWithIt) {
  MemoryFiles files;
  const auto put = [&](const std::string& name, long long seconds) {
    files.put(name, name);
    files.set_modified(name, {seconds, 0});
  };
  put("86-123F.SAV", 100);
  put("86-123F2.SAV", 300);
  put("86-123F1.SAV", 200);
  put("86-123F.SAV.DONE", 900);
  put("86-1234F.SAV", 900);
  put("86-123D.SAV", 299);  // older than the newest F.SAV
  put("86-123D1.SAV", 301);
  std::optional<StoppedConsultation> newest = newest_stopped(files, "86-123", std::nullopt);
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->fact_file, "86-123F2.SAV");
  EXPECT_EQ(newest->decision_file, "86-123D1.SAV");
  EXPECT_EQ(newest->decision_text, "86-123D1.SAV");

  // Only saves newer than the time given; a D.SAV a minute after is another's.
  EXPECT_FALSE(newest_stopped(files, "86-123", FileTime{300, 0}));
  files.set_modified("86-123D1.SAV", {400, 0});
  newest = newest_stopped(files, "86-123", FileTime{299, 0});
  ASSERT_TRUE(newest);
  EXPECT_FALSE(newest->decision_file);
}

TEST(TakeUpQuestionTest, NamesTheCaseTheFileAndWhen) {
  const char* zone = std::getenv("TZ");
  const std::optional<std::string> before = zone ? std::optional<std::string>(zone) : std::nullopt;
  setenv("TZ", "UTC", 1);
  tzset();
  StoppedConsultation stopped;
  stopped.fact_file = "86-123F.SAV";
  stopped.saved = {1798238460, 0};  // 2026-12-25 22:41 UTC
  EXPECT_EQ(take_up_question("86-ABC-123", stopped),
            "A stopped consultation of 86-ABC-123 was saved in 86-123F.SAV on December 25, 2026 "
            "at 22:41: take it up? (Y/N)");
  if (before) {
    setenv("TZ", before->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// Keeps the screen as it stood when the first key was read.
class ScreenAtFirstKey : public MemoryRuntime {
 public:
  int read_char() override {
    if (++reads_ == 1) {
      for (int row = 0; row < kScreenRows; ++row) screen_ += row_text(row) + "\n";
    }
    return MemoryRuntime::read_char();
  }
  void reset() {
    reads_ = 0;
    screen_.clear();
  }
  const std::string& screen_text() const { return screen_; }

 private:
  int reads_ = 0;
  std::string screen_;
};

// A folder with the typical road's case file in which a run was stopped
// (Ctrl-C, Y) after the keys given.
class TakeUpTest : public ::testing::Test {
 protected:
  void stopped_after(const std::string& keys) {
    rt.memory_files().put("blcase.kvi", case_file);
    rt.push_keys(keys + std::string(kb::ctrl_c) + "y");
    ASSERT_EQ(run_kovi(rt, false).status, kStatusStopKey);
    ASSERT_TRUE(rt.memory_files().exists("86-123F.SAV"));
    rt.reset();
  }
  const MemoryFiles& files() { return rt.memory_files(); }

  const std::string case_file = example_file("typical-road", "blcase.kvi");
  ScreenAtFirstKey rt;
};

// Stopped in the X-ray paragraph: on the terminal the next run offers the
// save; Y takes it up (the paragraph typed is kept, so it is not offered
// again), and once the decision is written the save is renamed.
TEST_F(TakeUpTest, YOnTheTerminalTakesTheSaveUp) {
  stopped_after(std::string(kb::enter) + "Typed before the stop. ");
  rt.push_keys("y" + kF10 + kF10 + "2" + kF10);
  const ProgramEnd end = run_kovi(rt, true);
  ASSERT_EQ(end.status, kStatusWritten) << end.message;
  EXPECT_NE(rt.screen_text().find(kOffer), std::string::npos) << rt.screen_text();
  EXPECT_NE(rt.screen_text().find("86-123F.SAV on "), std::string::npos) << rt.screen_text();
  EXPECT_NE(files().get("86-123D.KVI").find("Typed before the stop. "), std::string::npos);
  EXPECT_FALSE(files().exists("86-123F.SAV"));
  EXPECT_TRUE(files().exists("86-123F.SAV.DONE"));
  EXPECT_EQ(files().get("blcase.kvi"), case_file);
  EXPECT_TRUE(end.message.ends_with("kovi: 86-123F.SAV, taken up, renamed 86-123F.SAV.DONE\n"))
      << end.message;

  // The next run asks nothing: it is the case file's, from the start.
  rt.reset();
  rt.push_keys(kAnswers);
  EXPECT_EQ(run_kovi(rt, true).status, kStatusWritten);
  EXPECT_EQ(rt.screen_text().find(kOffer), std::string::npos);
}

TEST_F(TakeUpTest, NGoesOnWithTheCaseFile) {
  stopped_after(std::string(kb::enter) + "Typed before the stop. ");
  const std::string saved = files().get("86-123F.SAV");
  rt.push_keys("n" + kAnswers);
  const ProgramEnd end = run_kovi(rt, true);
  ASSERT_EQ(end.status, kStatusWritten) << end.message;
  EXPECT_NE(rt.screen_text().find(kOffer), std::string::npos);
  EXPECT_EQ(files().get("86-123D.KVI"), files().get("SUGGESTN.KVI"));
  EXPECT_EQ(files().get("86-123D.KVI").find("Typed before the stop."), std::string::npos);
  EXPECT_EQ(files().get("86-123F.SAV"), saved);
  EXPECT_FALSE(files().exists("86-123F.SAV.DONE"));
}

// --resume takes the newest save up without asking, and the decision text
// saved with it opens in the decision editor in place of the draft; both
// are renamed (never over a file) once the decision is written.
TEST_F(TakeUpTest, ResumeTakesTheNewestUpWithItsDecisionText) {
  stopped_after(kToTheDecision + "Signed: ");
  ASSERT_TRUE(files().exists("86-123D.SAV"));
  rt.memory_files().put("86-123D.SAV.DONE", "an earlier one");
  rt.push_keys("more " + kF10);
  const ProgramEnd end = run_kovi(rt, false, true);
  ASSERT_EQ(end.status, kStatusWritten) << end.message;
  EXPECT_EQ(files().get("86-123D.KVI"), "more Signed: " + files().get("SUGGESTN.KVI"));
  EXPECT_TRUE(files().exists("86-123F.SAV.DONE"));
  EXPECT_EQ(files().get("86-123D.SAV.DONE"), "an earlier one");
  EXPECT_EQ(files().get("86-123D.SAV.DONE1"), "Signed: " + files().get("SUGGESTN.KVI"));
  EXPECT_FALSE(files().exists("86-123D.SAV"));
  EXPECT_TRUE(
      end.message.ends_with("kovi: 86-123F.SAV, taken up, renamed 86-123F.SAV.DONE\n"
                            "kovi: 86-123D.SAV, taken up, renamed 86-123D.SAV.DONE1\n"))
      << end.message;
}

TEST_F(TakeUpTest, ResumeWithoutASaveIsRefused) {
  rt.memory_files().put("blcase.kvi", case_file);
  rt.memory_files().put("86-123F.SAV.DONE", "taken up before");
  rt.push_keys(kAnswers);
  const ProgramEnd end = run_kovi(rt, false, true);
  EXPECT_EQ(end.status, kStatusBadInput);
  EXPECT_EQ(end.message,
            "kovi: --resume: no stopped consultation of 86-ABC-123 is saved in this folder "
            "(86-123F.SAV)\n");
  EXPECT_EQ(files().all().size(), 2u);
}

// Nothing is offered in batch mode, nor a save older than the case file or
// the case's decision file, one of another case, one that cannot be read or
// a mere copy of the case file.
TEST_F(TakeUpTest, WhatIsNotOffered) {
  struct Case {
    const char* name;
    bool interactive;
    std::function<void(MemoryFiles&)> arrange;
  };
  const std::vector<Case> cases = {
      {"batch mode", false, [](MemoryFiles&) {}},
      {"older than the case file", true,
       [](MemoryFiles& f) {
         f.set_modified("blcase.kvi", {2'000'000'000, 0});
       }},
      {"older than the decision", true,
       [](MemoryFiles& f) { f.put("86-123D.KVI", "a decision written since"); }},
      {"another case", true,
       [&](MemoryFiles& f) {
         std::string other = f.get("86-123F.SAV");
         other.replace(other.find("86-ABC-123"), 10, "86-XYZ-123");
         f.put("86-123F.SAV", other);
       }},
      {"cannot be read", true, [](MemoryFiles& f) { f.put("86-123F.SAV", "not records"); }},
      {"a copy of the case file", true,
       [&](MemoryFiles& f) { f.put("86-123F.SAV", f.get("blcase.kvi")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt = ScreenAtFirstKey();
    stopped_after(std::string(kb::enter));
    c.arrange(rt.memory_files());
    const std::string saved = files().get("86-123F.SAV");
    rt.push_keys(kAnswers);
    const ProgramEnd end = run_kovi(rt, c.interactive);
    EXPECT_EQ(end.status, kStatusWritten) << end.message;
    EXPECT_EQ(rt.screen_text().find(kOffer), std::string::npos);
    EXPECT_EQ(files().get("86-123D.KVI"), files().get("SUGGESTN.KVI"));
    EXPECT_EQ(files().get("86-123F.SAV"), saved);
  }
}

}  // namespace
}  // namespace kovi
