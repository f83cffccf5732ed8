#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// What only the screens can do for the flow of play: the screen manager implements it, so
// the controller and the actors reach the screens from the ground floor. Everything the
// phase of play decides (the pause dialog, the music held by it, the revive offer, the
// HUD's pause button and stage labels) the screens show by reading the phase-changed
// outcomes.
class Screens {
public:
  // What the controller and the actors ask of the screens as it happens, for what the
  // phase does not say: the stick reset at an end and back at a revive, the stick's
  // icon with the shield, the combo's pop, and the result screen, which goes up in the
  // frame the game is lost. The rest the screens read from the phase.
  virtual void KillJoystick() = 0;
  virtual void CallVirtualJoystick() = 0;
  virtual void HideJoystickIcon() = 0;
  virtual void ShowJoystickIcon() = 0;
  virtual void ComboCalling() = 0;   // the HUD shows the combo
  virtual void EndGameScreen() = 0;  // the result goes up in the very frame the game is lost

  // What the camera and the character ask of the screens.
  virtual bool MenuShown() const = 0;                     // the main menu or the upgrade screen
  virtual void ReplayHit(engine::SceneObject& shot) = 0;  // a fatal hit plays again

protected:
  ~Screens() = default;
};

}  // namespace game
