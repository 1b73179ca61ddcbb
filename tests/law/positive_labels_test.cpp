// Counting an exhibit list against the positive labels: exact whole-label
// matches, repeats on either side, and lists large enough that the labels
// share partitions and table slots collide.
#include "law/positive_labels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kovi {
namespace {

Counts counted(const Strings& positives, const Strings& exhibits) {
  PositiveLabels labels;
  for (const std::string& label : positives) labels.add(label);
  return labels.count(exhibits);
}

TEST(PositiveLabels, MatchesWholeLabelsExactly) {
  const Counts counts =
      counted({"DX-1", "", "ex-3"}, {"DX-1", "DX-1 ", "DX-", "dx-1", "", "EX-3", "ex-3", "DX-2"});
  EXPECT_EQ(counts.total, 8);
  EXPECT_EQ(counts.positive, 3);  // "DX-1", "" and "ex-3"
}

TEST(PositiveLabels, EmptyListOrNoPositives) {
  EXPECT_EQ(counted({"DX-1"}, {}).total, 0);
  EXPECT_EQ(counted({"DX-1"}, {}).positive, 0);
  EXPECT_EQ(counted({}, {"DX-1", "DX-1"}).total, 2);
  EXPECT_EQ(counted({}, {"DX-1", "DX-1"}).positive, 0);
}

// Many labels, each positive one added several times, against a list that
// names every label, some twice; checked against a plain set.
TEST(PositiveLabels, AgreesWithASetOnAManyLabelCase) {
  Strings positives;
  std::set<std::string> reference;
  for (int i = 0; i < 20000; ++i) {
    if (i % 3 == 0 || i % 7 == 0) {
      const std::string label = "DX-" + std::to_string(i);
      for (int repeat = 0; repeat < 1 + i % 4; ++repeat) positives.push_back(label);
      reference.insert(label);
    }
  }
  // One label read many times must not slow or spoil the count.
  for (int repeat = 0; repeat < 5000; ++repeat) positives.push_back("CX-1");
  reference.insert("CX-1");

  Strings exhibits;
  int expected = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::string label = "DX-" + std::to_string(i);
    const int times = i % 5 == 0 ? 2 : 1;
    for (int t = 0; t < times; ++t) {
      exhibits.push_back(label);
      expected += static_cast<int>(reference.count(label));
    }
  }
  for (int repeat = 0; repeat < 1000; ++repeat) exhibits.push_back("CX-1");
  expected += 1000;

  const Counts counts = counted(positives, exhibits);
  EXPECT_EQ(counts.total, static_cast<int>(exhibits.size()));
  EXPECT_EQ(counts.positive, expected);
}

}  // namespace
}  // namespace kovi
