#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// What the flow of play shows and plays around the world: the screens, the HUD, the
// joystick and the game music. The screen manager implements it, so the controller
// reaches the screens from the ground floor.
class Screens {
public:
  virtual void PauseCall() = 0;
  virtual void PauseHide() = 0;
  virtual void BugPause() = 0;
  virtual void EndGameScreen() = 0;
  virtual void ResetSlider() = 0;
  virtual void KillJoystick() = 0;
  virtual void CallVirtualJoystick() = 0;
  virtual void HideJoystickIcon() = 0;
  virtual void HidePauseScreen() = 0;
  virtual void HideRewardAds() = 0;
  virtual void ResetStageDistanceText() = 0;  // the HUD's stage bar starts again
  virtual void ComboCalling() = 0;            // the HUD shows the combo
  virtual void UnpauseGameSound() = 0;

  // What the character, its shield and the camera ask of the screens.
  virtual void ShowReviveOffer() = 0;
  virtual void ShowJoystickIcon() = 0;
  virtual bool MenuShown() const = 0;                     // the main menu or the upgrade screen
  virtual void ReplayHit(engine::SceneObject& shot) = 0;  // a fatal hit plays again

protected:
  ~Screens() = default;
};

}  // namespace game
