// The height dialogue: asked once in its line input, asked again with the
// reason while the text is no height, Esc leaves it unknown; the answer is
// the record the case field would be, and the kept answers give it back.
#include "consult/height.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::Consultation;
using testing::kind_text;
using testing::WindowCall;

constexpr std::string_view kAsked =
    ">> The case file gives no height of the miner: the ventilatory table needs it\n";
const WindowCall kHeightWindow = {81, 2, 14, "", 18, 20, 3, 38};
const WindowCall kRefusedWindow = {89, 79, 78, "Not a height", 14, 20, 4, 49};

std::string height_records(const FactBase& facts) {
  std::string out;
  for (const Record& r : facts.records(Kind::fact)) {
    if (r.at(0) == "miner_height" || r.at(0) == "miner_height_found") out += format_record(r) + "\n";
  }
  return out;
}

TEST(MinerHeight, AHeightIsRecordedAsTheCaseFieldAndAskedOnce) {
  struct Case {
    std::string typed;
    std::string recorded;
  };
  // Blanks around it and a leading zero are the same height.
  for (const Case& c : {Case{"70", "70"}, Case{" 40", "40"}, Case{"096", "96"}}) {
    SCOPED_TRACE(c.typed);
    Consultation run;
    run.keys({c.typed, keys::enter});
    EXPECT_EQ(ask_miner_height(run.ctx), std::stoi(c.recorded));
    EXPECT_EQ(run.rt.windows, std::vector<WindowCall>{kHeightWindow});
    EXPECT_EQ(height_records(run.facts), "fact([\"miner_height_found\",\"" + c.recorded + "\"])\n");
    EXPECT_EQ(run.rt.transcript(),
              std::string(kAsked) + ">> The miner's height: " + c.recorded + " inches\n");
    // Recorded, it is not asked again.
    EXPECT_EQ(ask_miner_height(run.ctx), std::stoi(c.recorded));
    EXPECT_EQ(run.rt.windows.size(), 1u);
    ASSERT_EQ(run.ctx.record().answers().size(), 1u);
    EXPECT_TRUE(run.ctx.record().answers()[0].height);
    EXPECT_EQ(run.ctx.record().answers()[0].answer, c.recorded);
  }
}

TEST(MinerHeight, TextThatIsNoHeightIsAskedAgainWithTheReason) {
  Consultation run;
  // Not a number, a fraction, out of range on either side, empty: each
  // refused, the line input opened again over the reason.
  run.keys({"7o", keys::enter, "70.5", keys::enter, "39", keys::enter, "97", keys::enter,
            keys::enter, "72", keys::enter});
  EXPECT_EQ(ask_miner_height(run.ctx), 72);
  std::vector<WindowCall> expected{kHeightWindow};
  for (int i = 0; i < 5; ++i) {
    expected.push_back(kRefusedWindow);
    expected.push_back(kHeightWindow);
  }
  EXPECT_EQ(run.rt.windows, expected);
  EXPECT_EQ(height_records(run.facts), "fact([\"miner_height_found\",\"72\"])\n");
  // The reason shows on the screen; the trace keeps the answer alone, as a
  // case taken up gives it again.
  EXPECT_NE(run.rt.transcript().find("No height: whole inches from 40 to 96, please"),
            std::string::npos);
  EXPECT_EQ(run.ctx.trace().text(), std::string(kAsked) + ">> The miner's height: 72 inches\n");
  EXPECT_EQ(run.ctx.record().answers().size(), 1u);
}

TEST(MinerHeight, EscLeavesItUnknownAndItIsNotAskedAgain) {
  Consultation run;
  run.keys({"7o", keys::enter, keys::esc});
  EXPECT_EQ(ask_miner_height(run.ctx), std::nullopt);
  EXPECT_EQ(height_records(run.facts), "");
  EXPECT_EQ(run.ctx.trace().text(),
            std::string(kAsked) +
                ">> The miner's height is left unknown: the ventilatory flags decide\n");
  ASSERT_EQ(run.ctx.record().answers().size(), 1u);
  EXPECT_TRUE(run.ctx.record().answers()[0].unanswered);
  const std::size_t windows = run.rt.windows.size();
  EXPECT_EQ(ask_miner_height(run.ctx), std::nullopt);
  EXPECT_EQ(run.rt.windows.size(), windows);
  EXPECT_EQ(run.ctx.record().answers().size(), 1u);
}

TEST(MinerHeight, AHeightTheCaseFileGivesIsNotAsked) {
  Consultation run;
  run.case_facts({{"miner_height", "68"}});
  EXPECT_EQ(ask_miner_height(run.ctx), 68);
  EXPECT_TRUE(run.rt.windows.empty());
  EXPECT_EQ(run.rt.transcript(), "");
  EXPECT_TRUE(run.ctx.record().answers().empty());
}

}  // namespace
}  // namespace kovi
