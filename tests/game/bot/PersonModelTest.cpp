// The limits of a person-like bot, drawn from its own seeded source: reaction times that
// are skewed and grow with the bullets on screen, bullets never noticed, lapses, and a
// thumb that is slower and wider on big, hurried turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Attention.h"
#include "app/BotProfile.h"
#include "app/Thumb.h"

namespace {

// Draws many samples from the bot's attention and thumb and compares their averages with the
// profile's own numbers. The sampling tests pair the casual profile with a fixed seed, so a run
// repeats, and the thumb test builds its Thumbs on the same Attention. Times are counted in
// frames, 30 to a second. A failed lookup marks the test failed but does not stop it, as
// EXPECT_TRUE carries on.
BotProfile Casual() {
  BotProfile p;
  EXPECT_TRUE(BotProfile::Find("casual", p));
  return p;
}

TEST(PersonModel, ReactionsAreSkewedAndGrowWithTheBulletsOnScreen) {
  const BotProfile casual = Casual();
  engine::Random random(3);
  Attention attention(casual, random);
  double meanOne = 0, meanEight = 0;
  std::vector<int> one;
  int never = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const int frames = attention.NoticeFrames(1);
    if (frames == Attention::NEVER) {
      ++never;
      continue;
    }
    one.push_back(frames);
    meanOne += frames;
    const int eight = attention.NoticeFrames(8);
    if (eight != Attention::NEVER) meanEight += eight;
  }
  meanOne /= static_cast<double>(one.size());
  meanEight /= static_cast<double>(one.size());
  EXPECT_NEAR(meanOne / 30, casual.MeanReactionSeconds(1), 0.02) << "frames at 30 a second";
  EXPECT_NEAR(meanEight / 30, casual.MeanReactionSeconds(8), 0.03);
  // Hick: eight bullets are log2(9) - 1 bits more than one.
  EXPECT_NEAR(casual.MeanReactionSeconds(8) - casual.MeanReactionSeconds(1), 0.15 * (std::log2(9.0) - 1), 1e-4);
  // Puts the median at the middle index without a full sort. It reorders the samples, which does
  // no harm because the means are already taken.
  std::nth_element(one.begin(), one.begin() + static_cast<long>(one.size() / 2), one.end());
  EXPECT_GT(meanOne, one[one.size() / 2]) << "the tail is to the right: the mean above the median";
  EXPECT_NEAR(static_cast<double>(never) / n, casual.missChance, 0.005);
}

TEST(PersonModel, LapsesComeAsOftenAsTheProfileSaysAndLastAsLong) {
  const BotProfile casual = Casual();
  engine::Random random(5);
  Attention attention(casual, random);
  const int minutes = 200;
  int lapses = 0, lapsedFrames = 0;
  bool was = false;
  // A minute is 1800 frames, so 200 minutes are 360000 ticks. A lapse is counted on the frame it
  // begins and its length on every frame it lasts.
  for (int frame = 0; frame < minutes * 1800; ++frame) {
    attention.Tick();
    if (attention.lapsing() && !was) ++lapses;
    if (attention.lapsing()) ++lapsedFrames;
    was = attention.lapsing();
  }
  EXPECT_NEAR(lapses, minutes * 60 / casual.lapseEverySeconds, 0.15 * minutes * 60 / casual.lapseEverySeconds);
  EXPECT_NEAR(lapsedFrames / 30.0 / lapses, casual.lapseSeconds, 0.1);
  BotProfile never = casual;
  never.lapseEverySeconds = 0;
  Attention steady(never, random);
  for (int frame = 0; frame < 18000; ++frame) {
    steady.Tick();
    ASSERT_FALSE(steady.lapsing());
  }
}

// Fitts's law: a longer turn takes longer; a turn the bullet hurries lands wider.
TEST(PersonModel, TheThumbIsSlowerOnBigTurnsAndWiderWhenHurried) {
  const BotProfile casual = Casual();
  engine::Random random(7);
  Attention attention(casual, random);
  // Counts the frames in which a fresh thumb moves. The loop ends on the first frame that leaves
  // the bearing unchanged, and that frame is taken off: five moving frames and one still one give
  // 5. The cap of 100 ends a turn that never settles.
  auto framesTo = [&](float target) {
    Thumb thumb(casual, attention);
    thumb.Reset();
    int frames = 0;
    float last = 0;
    do {
      last = thumb.bearing();
      thumb.Follow(target, 100);
      ++frames;
    } while (thumb.bearing() != last && frames < 100);
    return frames - 1;
  };
  EXPECT_LT(framesTo(20), framesTo(80));
  // Root mean square miss, in degrees, around a 60 degree target, over 4000 fresh thumbs given 30
  // frames each.
  auto spread = [&](float framesLeft) {
    double sum = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
      Thumb thumb(casual, attention);
      thumb.Reset();
      float at = 0;
      for (int f = 0; f < 30; ++f) at = thumb.Follow(60, framesLeft);
      sum += (at - 60) * (at - 60);
    }
    return std::sqrt(sum / n);
  };
  const double leisurely = spread(100), hurried = spread(2);
  EXPECT_GT(leisurely, casual.motorBaseDegrees);
  EXPECT_GT(hurried, 2 * leisurely);
}

TEST(PersonModel, OnlyThePerfectProfileIsFlawless) {
  // Comparing the two truths checks both ways: "perfect" must be flawless and no other profile may
  // be.
  for (const BotProfile& p : BotProfile::All()) EXPECT_EQ(p.flawless(), p.name == "perfect") << p.name;
}

}  // namespace
