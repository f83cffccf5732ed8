#include <gtest/gtest.h>

#include <cstdint>

#include "bench/physics/Workload.h"

namespace {

// The benchmark's workload, played as it is measured: every transition of its spinning,
// wrapping boxes counted exactly (the figures of a double-precision reference).
TEST(Workload, CountsEveryContactTransitionExactly) {
  struct Case {
    int boxes;
    int64_t enters, exits;
  };
  for (const Case c : {Case{110, 6, 6}, Case{1000, 1602, 1596}}) {
    workload::DriftingBoxes boxes(c.boxes, false);
    boxes.WarmUp();
    for (int i = 0; i < workload::kMeasuredFrames; ++i) boxes.Frame();
    const workload::Counts counts = boxes.counts();
    EXPECT_EQ(counts.enters, c.enters) << c.boxes << " boxes";
    EXPECT_EQ(counts.exits, c.exits) << c.boxes << " boxes";
  }
}

}  // namespace
