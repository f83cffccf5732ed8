#pragma once
#include "app/BotProfile.h"

class Attention;

// The thumb that turns the stick, for a person-like bot: each new target is a movement
// that takes as long as Fitts's law says (shorter when the bullet leaves less time) and
// ends off target by a spread that grows with the movement's speed. Bearings are degrees
// off straight ahead, to the right positive.
class Thumb {
public:
  Thumb(const BotProfile& profile, Attention& attention) : profile_(profile), attention_(attention) {}

  // The finger has just gone down: the stick rests in the middle, the shield faces ahead.
  void Reset();
  // Where the stick points this frame when it is meant to face `target` and the bullet
  // lands in `framesLeft`.
  float Follow(float target, float framesLeft);
  float bearing() const { return bearing_; }

  static constexpr float TARGET_WIDTH = 76.0f;  // degrees: the arc the shield covers
  // A target that moves less than this from the one aimed at is followed without a new movement.
  static constexpr float RETARGET = TARGET_WIDTH / 4;

private:
  void Begin(float target, float framesLeft);

  const BotProfile& profile_;
  Attention& attention_;
  bool moving_ = false;
  float bearing_ = 0;  // where the stick points now
  float from_ = 0;     // where the movement started
  float aimedAt_ = 0;  // the target the movement began for
  float miss_ = 0;     // degrees the movement ends off its target
  float frames_ = 1;   // the movement's length
  float done_ = 0;     // frames of it made
};
