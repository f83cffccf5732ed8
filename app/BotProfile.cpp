#include "app/BotProfile.h"

#include <algorithm>
#include <cmath>

namespace {

// The figures, and where they come from. They are rounded values from the sources named;
// where a source gives no figure for a game on a phone, the choice is ours and says so.
//
// Seeing. The picture a player answers is about 0.1 s old: visual signals reach the cortex
// some 60 ms after the light (Schmolesky et al. 1998, J. Neurophysiol. 79), and a phone's
// screen shows a frame one to three frames late at 30 frames a second. The bot sees only
// bullets inside the camera's picture, as it was that long ago, and carries each one on at
// the speed it saw it closing in. People follow about four moving things at once (four
// to five in Pylyshyn & Storm 1988, Spatial Vision 3; fewer as they move faster, Alvarez &
// Franconeri 2007, J. Vision 7): a bullet beyond that many waits until one leaves.
//
// Reaction. A simple visual reaction of young adults averages 0.2-0.25 s (Welford 1980,
// Reaction Times; Kosinski 2008's review gives about 0.19 s for students); reaction times
// are skewed to the right, and the ex-Gaussian fits them well (Hohle 1965, J. Exp. Psych.
// 69; Luce 1986, Response Times), with a normal part spread by 0.02-0.05 s and an
// exponential tail of 0.05-0.1 s. A choice among N takes longer by a constant amount per
// bit, log2(N + 1) (Hick 1952, Q. J. Exp. Psych. 4: about 0.15 s a bit); practice flattens
// the slope (Mowbray & Rhoades 1959, Q. J. Exp. Psych. 11). Here N is the bullets on
// screen, each a direction the shield might have to face.
//
// Lapses. In a ten-minute vigilance test rested adults have a few responses slower than
// 0.5 s, the usual definition of a lapse (Basner & Dinges 2011, Sleep 34). A phone game is
// played with more around it than a laboratory test: our choice is a lapse every two
// minutes for a practised player and every 40 s for a new one.
//
// The thumb. Fitts's law, in its Shannon form MT = a + b log2(1 + D/W) (MacKenzie 1992,
// Human-Computer Interaction 7), with b the inverse of the throughput: 3.7-4.9 bits a
// second for a mouse (Soukoreff & MacKenzie 2004, IJHCS 61), so 0.2-0.27 s a bit; a
// thumb on a stick it holds anyway is quicker to start (a). The width W is the arc the
// shield covers, 76 degrees. Aimed movements end spread in proportion to their mean speed
// (impulse variability: Schmidt, Zelaznik, Hawkins, Frank & Quinn 1979, Psych. Review 86);
// the coefficients are ours, so that a quick half turn ends about a tenth of the shield's
// arc off for a practised thumb and a sixth for a new one.
//
// Missed bullets. No source gives a figure for a bullet never seen in such a game; our
// choice is one in a hundred for a practised player and one in twenty-five for a new one.
std::vector<BotProfile> MakeProfiles() {
  BotProfile perfect;

  // A practised player: reacts at the quick end of a simple reaction, the choice having
  // become habit (a flat Hick slope); follows four bullets; a quick thumb; raises early by
  // about twice the spread of its timing, so a raise comes too late only a few times in a
  // hundred; lifts the shield soon after the bullet has gone.
  BotProfile skilled;
  skilled.name = "skilled";
  skilled.perceptionSeconds = 0.10f;
  skilled.trackLimit = 4;
  skilled.missChance = 0.01f;
  skilled.reactionMuSeconds = 0.17f;  // + tau: a mean of 0.22 s with one bullet on screen
  skilled.reactionSigmaSeconds = 0.025f;
  skilled.reactionTauSeconds = 0.05f;
  skilled.hickSecondsPerBit = 0.05f;
  skilled.lapseEverySeconds = 120.0f;
  skilled.lapseSeconds = 0.5f;
  skilled.fittsASeconds = 0.05f;
  skilled.fittsBSecondsPerBit = 0.15f;
  skilled.motorBaseDegrees = 2.0f;
  skilled.motorSpreadPerSpeed = 0.02f;
  skilled.raiseMarginSeconds = 0.10f;
  skilled.timingErrorSeconds = 0.05f;
  skilled.extraHoldSeconds = 0.15f;

  // A new player: slower than a simple reaction, the full Hick slope of an unpractised
  // choice, three bullets followed at once, lapses, a slower and rougher thumb, timing
  // spread over three frames, and the shield held up long after it is needed, which
  // empties the battery; never opens the upgrade screen.
  BotProfile casual;
  casual.name = "casual";
  casual.perceptionSeconds = 0.10f;
  casual.trackLimit = 3;
  casual.missChance = 0.04f;
  casual.reactionMuSeconds = 0.22f;  // + tau: a mean of 0.30 s with one bullet on screen
  casual.reactionSigmaSeconds = 0.04f;
  casual.reactionTauSeconds = 0.08f;
  casual.hickSecondsPerBit = 0.15f;
  casual.lapseEverySeconds = 40.0f;
  casual.lapseSeconds = 0.8f;
  casual.fittsASeconds = 0.10f;
  casual.fittsBSecondsPerBit = 0.22f;
  casual.motorBaseDegrees = 3.0f;
  casual.motorSpreadPerSpeed = 0.03f;
  casual.raiseMarginSeconds = 0.20f;
  casual.timingErrorSeconds = 0.10f;
  casual.extraHoldSeconds = 0.50f;

  BotProfile buyer = skilled;
  buyer.name = "buyer";
  buyer.buysUpgrades = true;

  return {perfect, skilled, casual, buyer};
}

}  // namespace

float BotProfile::MeanReactionSeconds(int onScreen) const {
  // One bullet is the simple case; each doubling of N + 1 beyond it adds a bit.
  const float bits = std::log2(1.0f + static_cast<float>(std::max(1, onScreen))) - 1.0f;
  return reactionMuSeconds + reactionTauSeconds + hickSecondsPerBit * bits;
}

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
