#include "app/BotProfile.h"

namespace {

std::vector<BotProfile> MakeProfiles() {
  BotProfile perfect;

  // Nobody can time a raise to the frame, so a person raises early by about twice the
  // spread of their timing: a raise then comes too late only a few times in a hundred.
  //
  // A practised player: reacts at the quick end of a simple visual reaction, since the
  // choice (which way, when) has become habit; a few degrees off; timing spread over
  // about a frame and a half; lifts the shield soon after the bullet has gone.
  BotProfile skilled;
  skilled.name = "skilled";
  skilled.reactionSeconds = 0.20f;
  skilled.aimErrorDegrees = 4.0f;
  skilled.raiseMarginSeconds = 0.10f;
  skilled.timingErrorSeconds = 0.05f;
  skilled.extraHoldSeconds = 0.15f;

  // A new player: a choice reaction, well above the simple one; points roughly; timing
  // spread over about three frames; holds the shield up long after it is needed, which
  // empties the battery; never opens the upgrade screen.
  BotProfile casual;
  casual.name = "casual";
  casual.reactionSeconds = 0.35f;
  casual.aimErrorDegrees = 10.0f;
  casual.raiseMarginSeconds = 0.20f;
  casual.timingErrorSeconds = 0.10f;
  casual.extraHoldSeconds = 0.50f;

  BotProfile buyer = skilled;
  buyer.name = "buyer";
  buyer.buysUpgrades = true;

  return {perfect, skilled, casual, buyer};
}

}  // namespace

const std::vector<BotProfile>& BotProfile::All() {
  static const std::vector<BotProfile> profiles = MakeProfiles();
  return profiles;
}

bool BotProfile::Find(std::string_view name, BotProfile& out) {
  for (const BotProfile& p : All())
    if (p.name == name) {
      out = p;
      return true;
    }
  return false;
}

std::string BotProfile::Names() {
  std::string names;
  for (const BotProfile& p : All()) names += (names.empty() ? "" : ", ") + p.name;
  return names;
}
