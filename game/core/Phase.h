#pragma once
#include <cstdint>
#include <optional>

namespace game {

// Where play stands. The game controller owns it and changes it only through its intents;
// the screens, the actors and the bot read it.
enum class Phase : uint8_t {
  Menu,           // the menus: no game runs
  Starting,       // a run is set up and waits to start: the tutorial, or a retry's last moment
  Playing,        // play runs
  Boss,           // play runs and the stage's boss has been called
  Paused,         // a pause holds the phase under it (`PhaseStep::under`)
  ReviveOffer,    // the character is down and one revive is offered
  Won,            // the boss is down; the next stage follows in a moment
  Lost,           // the character is down for good; the result follows in a moment
  Result,         // the result screen
  Retrying,       // the result screen fades into a new game
  LeavingToMenu,  // the result screen fades back to the menu
};

// What is asked of play: one per button, key or event of the game.
enum class Intent : uint8_t {
  StartRun,       // the main menu's start: the run is set up
  Play,           // play begins: after the tutorial, a retry's fade, or a won stage
  CallBoss,       // the character came near the stage's end
  Pause,          // the pause key or button, or the app going to the background
  Resume,         // the pause dialog's resume
  Die,            // a shot reached the character
  AcceptRevive,   // the revive offer's watch button
  Revive,         // the revive advertisement was watched through
  DeclineRevive,  // the revive offer's skip, or an advertisement closed too early
  DefeatBoss,     // the stage's boss was destroyed
  ShowResult,     // a lost game's moment is over
  Retry,          // the result screen's retry
  ToMenu,         // the result screen's or the pause dialog's main menu
  Arrive,         // a fade out of the result screen is done
  End,            // leave play at once from anywhere, nothing credited (tools and tests)
};

// What decides between two next phases.
struct PhaseContext {
  bool bossCalled = false;     // play goes on as the boss fight
  bool reviveOffered = false;  // a death opens the revive offer
};

// A phase and, while it is Paused, the phase the pause holds (else the phase itself).
struct PhaseStep {
  Phase phase = Phase::Menu;
  Phase under = Phase::Menu;
  bool operator==(const PhaseStep&) const = default;
};

// The rule of every change of phase: where `intent` leads from `now`, or nothing when the
// phase does not allow it. While paused, the controller's own events (a stage that starts,
// a revive that comes back) change the phase under the pause; a revive, a declined revive
// and a result lift the pause, as nothing paused stays behind them.
std::optional<PhaseStep> NextPhase(PhaseStep now, Intent intent, PhaseContext context = {});

const char* PhaseName(Phase phase);
const char* IntentName(Intent intent);

}  // namespace game
