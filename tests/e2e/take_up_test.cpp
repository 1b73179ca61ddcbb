// Taking a case up on the real program, in batch mode: the fact file of a
// run in which the judge left the X-ray question open, given as the case
// file, asks that question again, and answered then it gives the decision
// of a run in which it was answered at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "e2e/e2e_support.h"
#include "platform/decoder.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

TEST(TakeUpTest, AQuestionLeftOpenIsAskedAgainAndItsAnswerCarriesThrough) {
  const std::string f10(kb::f10);
  const std::string years_and_conflict = std::string(kb::enter) + "Read by Dr. Ames." + f10;
  // Esc on "Is the X-ray evidence positive?"; no biopsy, no other medical
  // evidence, not entitled under Part 410, subpart D.
  const std::string left_open =
      years_and_conflict + std::string(kb::esc) + "n" + f10 + "n" + f10 + "n" + f10 + f10;
  const std::string answered = "y" + f10 + f10 + f10 + "1" + f10;

  Scratch at_once;
  at_once.copy_case("xray-conflict");
  ASSERT_EQ(run_kovi(at_once, years_and_conflict + answered).status, 0);

  Scratch scratch;
  scratch.copy_case("xray-conflict");
  ASSERT_EQ(run_kovi(scratch, left_open).status, 0);
  ASSERT_NE(scratch.file("86-0952D.KVI").find("DENIAL OF BENEFITS"), std::string::npos);
  fs::copy_file(scratch.dir / "86-0952F.KVI", scratch.dir / "blcase.kvi",
                fs::copy_options::overwrite_existing);
  const Outcome again = run_kovi(scratch, answered);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("** You answered yes to the question:\n   Is the X-ray evidence "
                           "positive?\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(scratch.file("86-0952D.KVI"), at_once.file("86-0952D.KVI"));
  EXPECT_EQ(scratch.file("SUGGESTN.KVI"), at_once.file("SUGGESTN.KVI"));
}

// The keys of an example cut into the keys of one prompt each (a question
// or an editor), each marked whether it answers a question (a menu or a
// line input), as the example's run in memory shows.
struct Prompt {
  std::string keys;
  bool question;
};

class PromptRecorder : public MemoryRuntime {
 public:
  void open_window(int number, int screen_attr, int frame_attr, std::string_view title, int row,
                   int col, int height, int width) override {
    ++opened_;
    MemoryRuntime::open_window(number, screen_attr, frame_attr, title, row, col, height, width);
  }
  int read_char() override {
    reads.push_back({current_window(), opened_});
    return MemoryRuntime::read_char();
  }
  struct Read {
    int window;
    int opened;  // windows opened before the code was read
  };
  std::vector<Read> reads;  // one for each key code read

 private:
  int opened_ = 0;
};

std::vector<Prompt> prompts_of(const std::string& example) {
  const std::string keys = read_file(example_dir(example) / "answers.keys");
  PromptRecorder rt;
  rt.memory_files().put("blcase.kvi", read_file(example_dir(example) / "blcase.kvi"));
  rt.push_keys(keys);
  run_kovi(rt, false);
  const std::vector<int> all = decode_batch(keys);
  // The byte that ends the first n codes, for each n that ends a key (the
  // two codes of an extended key end together).
  std::vector<std::size_t> ends(all.size() + 1, std::string::npos);
  ends[0] = 0;
  for (std::size_t end = 1; end <= keys.size(); ++end) {
    const std::vector<int> codes = decode_batch(keys.substr(0, end));
    if (std::equal(codes.begin(), codes.end(), all.begin()) &&
        ends[codes.size()] == std::string::npos) {
      ends[codes.size()] = end;
    }
  }
  // A prompt begins where a code is read in another window than the one
  // before it, or after a window was opened.
  std::vector<Prompt> prompts;
  std::size_t begin = 0;
  for (std::size_t n = 0; n < all.size() && n < rt.reads.size(); ++n) {
    const bool starts = n == 0 || rt.reads[n].window != rt.reads[n - 1].window ||
                        rt.reads[n].opened != rt.reads[n - 1].opened;
    if (starts && n > 0) {
      prompts.push_back(
          {keys.substr(ends[begin], ends[n] - ends[begin]), rt.reads[begin].window == 81});
      begin = n;
    }
  }
  prompts.push_back({keys.substr(ends[begin]), rt.reads[begin].window == 81});
  return prompts;
}

// On the real program: stopped with Ctrl-C and Y at each question of each
// example, the .SAV file taken up with the keys that remained writes the
// decision and the reasons of the run that was never stopped.
TEST(TakeUpTest, StoppedAtAnyQuestionAndTakenUpGivesTheSameDecision) {
  int cuts = 0;
  for (const char* example :
       {"typical-road", "survivor-204", "rebuttal-410", "xray-conflict", "named-employer"}) {
    const std::vector<Prompt> prompts = prompts_of(example);
    std::string all;
    for (const Prompt& p : prompts) all += p.keys;
    Scratch whole;
    whole.copy_case(example);
    ASSERT_EQ(run_kovi(whole, all).status, 0) << example;
    std::string stem;
    for (const std::string& name : whole.files()) {
      if (name.ends_with("D.KVI")) stem = name.substr(0, name.size() - 5);
    }
    std::string before;
    for (std::size_t cut = 0; cut < prompts.size(); before += prompts[cut].keys, ++cut) {
      if (!prompts[cut].question) continue;
      SCOPED_TRACE(std::string(example) + ", stopped before prompt " + std::to_string(cut));
      Scratch scratch;
      scratch.copy_case(example);
      const Outcome stopped = run_kovi(scratch, before + std::string(kb::ctrl_c) + "Y");
      ASSERT_EQ(stopped.status, 130) << stopped.err;
      fs::copy_file(scratch.dir / (stem + "F.SAV"), scratch.dir / "blcase.kvi",
                    fs::copy_options::overwrite_existing);
      const Outcome again = run_kovi(scratch, all.substr(before.size()));
      ASSERT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(scratch.file(stem + "D.KVI"), whole.file(stem + "D.KVI"));
      EXPECT_EQ(scratch.file(stem + "F.KVI"), whole.file(stem + "F.KVI"));
      // The reasons too: the answers given before the stop, the weighing and
      // the trace of the whole consultation.
      EXPECT_EQ(scratch.file(stem + "R.KVI"), whole.file(stem + "R.KVI"));
      ++cuts;
    }
  }
  EXPECT_EQ(cuts, 17);  // every question of the five examples
}

// kovi --resume on the real program: the newest .SAV of the case is taken up
// without asking, without touching blcase.kvi, and gives the decision of the
// run that was never stopped; the D.SAV of a stop in the decision editor
// opens there in place of the draft. Once the decision is written the files
// taken up are renamed, so a second --resume finds nothing to take up.
TEST(TakeUpTest, ResumeTakesTheNewestSaveUpAndRenamesItOnceTheDecisionIsWritten) {
  const std::string f10(kb::f10), stop = std::string(kb::ctrl_c) + "y";
  const std::string case_file = read_file(example_dir("typical-road") / "blcase.kvi");
  {
    SCOPED_TRACE("stopped in a paragraph");
    const std::string before = std::string(kb::enter) + "Typed ", after = f10 + f10 + "2" + f10;
    Scratch whole;
    whole.copy_case("typical-road");
    ASSERT_EQ(run_kovi(whole, before + f10 + after).status, 0);
    Scratch scratch;
    scratch.copy_case("typical-road");
    const Outcome stopped = run_kovi(scratch, before + stop);
    ASSERT_EQ(stopped.status, 130) << stopped.err;
    EXPECT_TRUE(
        stopped.err.ends_with("kovi: run kovi again here to take the case up, or kovi --resume\n"))
        << stopped.err;
    const Outcome again = run_kovi(scratch, after, {"--resume"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(scratch.file("86-123D.KVI"), whole.file("86-123D.KVI"));
    EXPECT_EQ(scratch.file("86-123F.KVI"), whole.file("86-123F.KVI"));
    EXPECT_EQ(scratch.file("blcase.kvi"), case_file);
    EXPECT_EQ(again.err,
              closing("86-123") + "kovi: 86-123F.SAV, taken up, renamed 86-123F.SAV.DONE\n");
    EXPECT_EQ(scratch.files(), [] {
      std::set<std::string> names = decision_files("86-123");
      names.insert("86-123F.SAV.DONE");
      return names;
    }());
    const Outcome none = run_kovi(scratch, after, {"--resume"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err,
              "kovi: --resume: no stopped consultation of 86-ABC-123 is saved in this folder "
              "(86-123F.SAV)\n");
  }
  {
    SCOPED_TRACE("stopped in the decision editor");
    Scratch scratch;
    scratch.copy_case("typical-road");
    const std::string to_the_decision = std::string(kb::enter) + f10 + f10 + f10 + "2";
    ASSERT_EQ(run_kovi(scratch, to_the_decision + "Signed: " + stop).status, 130);
    const std::string typed = scratch.file("86-123D.SAV");
    ASSERT_EQ(typed, "Signed: " + scratch.file("SUGGESTN.KVI"));
    const Outcome again = run_kovi(scratch, "and sealed. " + f10, {"--resume"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(scratch.file("86-123D.KVI"), "and sealed. " + typed);
    EXPECT_EQ(scratch.file("86-123D.SAV.DONE"), typed);
    EXPECT_TRUE(
        again.err.ends_with("kovi: 86-123F.SAV, taken up, renamed 86-123F.SAV.DONE\n"
                            "kovi: 86-123D.SAV, taken up, renamed 86-123D.SAV.DONE\n"))
        << again.err;
  }
}

}  // namespace
}  // namespace kovi::e2e
