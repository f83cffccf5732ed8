#pragma once
#include <string>
#include <string_view>
#include <vector>

// How a kind of player plays, for the bot to imitate: how late it sees a new bullet, how
// far off it points the shield, how unevenly it times a raise, how long it keeps the
// shield up after the danger has passed, and whether it spends its coins.
//
// The numbers follow what is commonly measured of people. A simple visual reaction (one
// known signal, one known response) takes about 200-250 ms; a choice reaction, where the
// person must first decide which of several responses fits, takes longer and grows with
// the number of choices. Meeting a bullet is a choice (when, and which way to turn), so a
// practised player sits near the simple figure and a new one well above it. Timing and
// pointing are spread around the right value, not biased, and the spread grows with
// inexperience.
struct BotProfile {
  std::string name = "perfect";
  float reactionSeconds = 0;     // a bullet is acted on this long after it is first in flight
  float aimErrorDegrees = 0;     // spread (one standard deviation) of where the shield is pointed, per raise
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
    return reactionSeconds == 0 && aimErrorDegrees == 0 && raiseMarginSeconds == 0 && timingErrorSeconds == 0 &&
           extraHoldSeconds == 0;
  }
};
