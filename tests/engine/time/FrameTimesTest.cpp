#include <gtest/gtest.h>

#include "engine/time/FrameTimes.h"

using namespace engine;

namespace {

// 100 frames of 1..100 ms: each share falls on its own frame, to the 0.05 ms step.
TEST(FrameTimes, PercentilesAreTheFramesAtTheirRank) {
  FrameTimes times;
  for (int i = 100; i >= 1; --i) times.Add(i);
  EXPECT_EQ(times.count(), 100);
  struct Case {
    double share, ms;
  };
  for (const Case c : {Case{0.5, 50}, Case{0.95, 95}, Case{0.99, 99}, Case{1.0, 100}, Case{0.0, 1}})
    EXPECT_NEAR(times.Percentile(c.share), c.ms, FrameTimes::kStepMs + 1e-9) << c.share;
  EXPECT_DOUBLE_EQ(times.worst(), 100);
  EXPECT_EQ(times.slowFrames(), 67);  // 34 to 100 ms
}

TEST(FrameTimes, KeepsTheWorstBeyondItsRangeAndNothingBeforeAFrame) {
  FrameTimes times;
  EXPECT_EQ(times.median(), 0);
  EXPECT_EQ(times.worst(), 0);
  times.Add(4.0);
  times.Add(2500.0);  // past the last step
  times.Add(-1.0);    // a clock that went back counts as nothing
  EXPECT_DOUBLE_EQ(times.worst(), 2500.0);
  EXPECT_DOUBLE_EQ(times.Percentile(1.0), 2500.0);
  EXPECT_NEAR(times.median(), 4.0, FrameTimes::kStepMs);
  EXPECT_EQ(times.slowFrames(), 1);
}

}  // namespace
