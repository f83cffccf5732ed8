#pragma once
#include <string>
#include <string_view>
#include <vector>

// How a kind of player plays, for the bot to imitate. The perfect profile leaves every
// field at zero and plays as the bot always did: it reads every bullet in flight at once
// and exactly. The others play with a person's limits: they see only what the screen
// shows, a moment late; each bullet is noticed after a reaction time drawn at random,
// longer when more bullets are on screen; a few bullets go unnoticed, and only so many
// are followed at once; attention lapses now and then; the thumb takes time to turn the
// stick and lands less precisely the further and faster it must go; and raises are timed
// around the right moment, not on it. Where each number comes from is written beside the
// profiles in BotProfile.cpp.
struct BotProfile {
  std::string name = "perfect";

  // Seeing.
  float perceptionSeconds = 0;  // the screen is seen this late (the eye and the display)
  int trackLimit = 0;           // bullets followed at once; 0: every one
  float missChance = 0;         // share of bullets never noticed at all

  // Noticing a bullet once it is seen: an ex-Gaussian reaction time (a normal part of mean
  // mu and spread sigma plus an exponential tail of mean tau), whose normal part grows by
  // hickSecondsPerBit for each doubling of the bullets on screen.
  float reactionMuSeconds = 0;
  float reactionSigmaSeconds = 0;
  float reactionTauSeconds = 0;
  float hickSecondsPerBit = 0;

  // Lapses: attention leaves the game at random, on average every lapseEverySeconds, for
  // a time drawn around lapseSeconds; meanwhile nothing new is noticed or answered.
  float lapseEverySeconds = 0;  // 0: never
  float lapseSeconds = 0;

  // The thumb on the stick: a turn of D degrees toward a target W degrees wide takes
  // fittsA + fittsB × log2(1 + D / W) seconds, less when the bullet leaves less time; the
  // turn ends off target by a spread of motorBaseDegrees + motorSpreadPerSpeed × the turn's
  // mean speed in degrees a second.
  float fittsASeconds = 0;
  float fittsBSecondsPerBit = 0;
  float motorBaseDegrees = 0;
  float motorSpreadPerSpeed = 0;  // degrees of spread per degree a second

  // Timing the raise.
  float raiseMarginSeconds = 0;  // how much earlier than the last moment it means to raise the shield
  float timingErrorSeconds = 0;  // spread of when the shield goes up, per raise; late raises let bullets through
  float extraHoldSeconds = 0;    // the shield stays up this much longer than needed: battery discipline
  bool buysUpgrades = false;     // after each game, buys the cheapest upgrade the coins cover

  // The built-in profiles: perfect (reacts at once, never errs, never buys: the bot as it
  // always played), skilled, casual and buyer.
  static const std::vector<BotProfile>& All();
  // The profile called `name`; false when there is none.
  static bool Find(std::string_view name, BotProfile& out);
  // "perfect, skilled, casual, buyer", for messages.
  static std::string Names();

  // True when it plays exactly as the bot always did: nothing is drawn at random.
  bool flawless() const {
    return perceptionSeconds == 0 && trackLimit == 0 && missChance == 0 && reactionMuSeconds == 0 &&
           reactionSigmaSeconds == 0 && reactionTauSeconds == 0 && hickSecondsPerBit == 0 && lapseEverySeconds == 0 &&
           fittsASeconds == 0 && fittsBSecondsPerBit == 0 && motorBaseDegrees == 0 && motorSpreadPerSpeed == 0 &&
           raiseMarginSeconds == 0 && timingErrorSeconds == 0 && extraHoldSeconds == 0;
  }
  // The mean reaction time with `onScreen` bullets in view.
  float MeanReactionSeconds(int onScreen) const;
};
