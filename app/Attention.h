#pragma once
#include "app/BotProfile.h"
#include "engine/app/Random.h"

// What a person-like bot notices and when: reaction times drawn for each bullet it sees,
// bullets it never notices, and lapses of attention. Every draw comes from the bot's own
// source, so the game's draws are never shifted.
class Attention {
public:
  Attention(const BotProfile& profile, engine::Random& random) : profile_(profile), random_(random) {}

  // Once a frame: a lapse goes on, ends, or begins.
  void Tick();
  bool lapsing() const { return lapseFrames_ > 0; }

  // Frames from seeing a bullet to acting on it, with `onScreen` bullets in view; the
  // bullet is never noticed when it returns NEVER.
  static constexpr int NEVER = 1 << 30;
  int NoticeFrames(int onScreen);

  // A normal draw of mean 0 and spread `deviation`, from the same source.
  float Normal(float deviation);

private:
  float Exponential(float mean);

  const BotProfile& profile_;
  engine::Random& random_;
  int lapseFrames_ = 0;  // left of the lapse under way
};
