/*
 * Draws from seeded generators to check the ends of the integer and float ranges, that equal seeds
 * give equal sequences, and that scripted values are used up before generated ones.
 */
#include <gtest/gtest.h>

#include "engine/app/Random.h"

namespace {

TEST(RandomSource, RangesFollowTheirEnds) {
  engine::Random r(42);
  bool sawLow = false, sawTopMinusOne = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = r.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3) << "an integer range excludes its top";
    // Remembers whether both ends, -3 and 2, have turned up, so a range that is too narrow fails
    // as well as one that is too wide.
    sawLow |= v == -3;
    sawTopMinusOne |= v == 2;
    const float f = r.Range(3.0f, 9.0f);
    ASSERT_GE(f, 3.0f);
    ASSERT_LE(f, 9.0f);
  }
  EXPECT_TRUE(sawLow && sawTopMinusOne);
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its bottom";
}

TEST(RandomSource, SameSeedSameDrawsAndScriptedDrawsComeFirst) {
  engine::Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.value();
    EXPECT_EQ(x, b.value());
    differs |= x != c.value();
  }
  EXPECT_TRUE(differs);
  // An integer draw takes the scripted number cut to a whole one, 2.9 giving 2. A float draw takes
  // it as it stands: 0.25 stays 0.25 and is not mapped into -1..1, which would give -0.5.
  a.Script({2.9, 0.25, 1.0});
  EXPECT_EQ(a.Range(0, 10), 2);
  EXPECT_FLOAT_EQ(a.Range(-1.0f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(a.value(), 1.0f);
  // The three scripted values are spent, so this one comes from the generator again.
  const float next = a.value();
  EXPECT_TRUE(next >= 0 && next <= 1);
}

}  // namespace
