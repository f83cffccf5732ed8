/*
 * Decides which phase of play follows an intent, as a pure function of the current step, the
 * intent and a small context; it keeps no state, so the caller must store the step it gets back.
 * An unpaused step goes through one table of allowed moves, and a paused step is handled apart,
 * reusing that table on the held phase for the few intents that may act under a pause. An empty
 * result means refused, which differs from a result equal to the current step: that one is
 * accepted with nothing moved.
 */
#include "game/core/Phase.h"

namespace game {

namespace {
// The phases a pause may hold: wherever the HUD is up, so the app going to the background
// holds time and the music there too.
bool Pausable(Phase phase) {
  switch (phase) {
    case Phase::Starting:
    case Phase::Playing:
    case Phase::Boss:
    case Phase::ReviveOffer:
    case Phase::Won:
    case Phase::Lost:
      return true;
    default:
      return false;
  }
}

// Where an intent leads when no pause holds play.
std::optional<Phase> Unpaused(Phase from, Intent intent, PhaseContext context) {
  const bool running = from == Phase::Playing || from == Phase::Boss;
  switch (intent) {
    case Intent::StartRun:
      if (from == Phase::Menu) return Phase::Starting;
      break;
    case Intent::Play:
      // Won leads straight back to Playing, so the next stage begins without passing through
      // Starting.
      if (from == Phase::Menu || from == Phase::Starting || from == Phase::Won) return Phase::Playing;
      break;
    case Intent::CallBoss:
      if (from == Phase::Playing) return Phase::Boss;
      break;
    case Intent::Pause:
      if (Pausable(from)) return Phase::Paused;
      break;
    case Intent::Die:
      if (running) return context.reviveOffered ? Phase::ReviveOffer : Phase::Lost;
      break;
    case Intent::AcceptRevive:
      // Accepted without moving: the offer stays open until Revive or DeclineRevive settles it.
      if (from == Phase::ReviveOffer) return Phase::ReviveOffer;
      break;
    case Intent::Revive:
      if (from == Phase::ReviveOffer) return context.bossCalled ? Phase::Boss : Phase::Playing;
      break;
    case Intent::DeclineRevive:
      if (from == Phase::ReviveOffer) return Phase::Lost;
      break;
    case Intent::DefeatBoss:
      if (from == Phase::Boss) return Phase::Won;
      break;
    case Intent::ShowResult:
      if (from == Phase::Lost) return Phase::Result;
      break;
    case Intent::Retry:
      if (from == Phase::Result) return Phase::Retrying;
      break;
    case Intent::ToMenu:
      if (from == Phase::Result) return Phase::LeavingToMenu;
      break;
    case Intent::Arrive:
      if (from == Phase::Retrying) return Phase::Starting;
      if (from == Phase::LeavingToMenu) return Phase::Menu;
      break;
    case Intent::End:
      return Phase::Menu;
    // Resume has meaning only for a held phase, so an unpaused one refuses it.
    case Intent::Resume:
      break;
  }
  return std::nullopt;
}
}  // namespace

std::optional<PhaseStep> NextPhase(PhaseStep now, Intent intent, PhaseContext context) {
  if (now.phase != Phase::Paused) {
    const std::optional<Phase> next = Unpaused(now.phase, intent, context);
    if (!next) return std::nullopt;
    // Outside a pause both fields are equal; pausing in Boss gives {Paused, Boss}, which is what
    // Resume later restores.
    return PhaseStep{*next, *next == Phase::Paused ? now.phase : *next};
  }
  switch (intent) {
    case Intent::Resume:
      return PhaseStep{now.under, now.under};
    case Intent::ToMenu:
    case Intent::End:
      return PhaseStep{Phase::Menu, Phase::Menu};
    case Intent::Revive:
    case Intent::DeclineRevive:
    case Intent::ShowResult:
      // These lift the pause: nothing paused is left behind a revive or a result.
      if (const std::optional<Phase> next = Unpaused(now.under, intent, context)) return PhaseStep{*next, *next};
      return std::nullopt;
    // A Won stage held by a pause goes from {Paused, Won} to {Paused, Playing}: the phase stays
    // Paused, yet the steps differ, so GameManager::Enter still reports a change.
    case Intent::Play:
    case Intent::AcceptRevive:
      // The controller's own flow goes on under the pause.
      if (const std::optional<Phase> next = Unpaused(now.under, intent, context))
        return PhaseStep{Phase::Paused, *next};
      return std::nullopt;
    // A second Pause ends here too, so `under` never becomes Paused and Resume has a real phase to
    // return to.
    default:
      return std::nullopt;  // nothing else happens while play is held
  }
}

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Menu:
      return "Menu";
    case Phase::Starting:
      return "Starting";
    case Phase::Playing:
      return "Playing";
    case Phase::Boss:
      return "Boss";
    case Phase::Paused:
      return "Paused";
    case Phase::ReviveOffer:
      return "ReviveOffer";
    case Phase::Won:
      return "Won";
    case Phase::Lost:
      return "Lost";
    case Phase::Result:
      return "Result";
    case Phase::Retrying:
      return "Retrying";
    case Phase::LeavingToMenu:
      return "LeavingToMenu";
  }
  return "?";
}

const char* IntentName(Intent intent) {
  // Indexed by the enum's value, so the order must match Intent exactly: Resume is 4 and reads the
  // fifth name. An intent inserted in the enum alone would shift the names after it.
  static constexpr const char* NAMES[] = {"StartRun",   "Play",         "CallBoss", "Pause",         "Resume",
                                          "Die",        "AcceptRevive", "Revive",   "DeclineRevive", "DefeatBoss",
                                          "ShowResult", "Retry",        "ToMenu",   "Arrive",        "End"};
  const auto i = static_cast<size_t>(intent);
  return i < sizeof NAMES / sizeof NAMES[0] ? NAMES[i] : "?";
}

}  // namespace game
