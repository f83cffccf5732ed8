#pragma once
#include <functional>
#include <string>

#include "engine/scene/SingletonComponent.h"
#include "engine/time/Task.h"
#include "game/core/Outcome.h"
#include "game/core/Screens.h"

namespace engine {
class Image;
class Joystick;
class Slider;
}  // namespace engine

namespace game {

class Boot;
class CameraMovement;
class KillCam;
class GameManager;
class ParticleManager;
class ResourceManager;
class SoundManager;
class StageManager;
class UIGameplay;
class UILeaveConfirmation;
class UIMainMenu;
class UIPause;
class UIResult;
class UpgradeManager;

// The screen manager: owns the twelve screens, switches them for the rest of the game,
// handles the back key and runs the two fades. The boot (core's Boot) makes the screens
// through it. The deflect flash and what each
// phase shows follow the frame's outcomes.
class UIManager : public engine::SingletonComponent<UIManager>, public Screens, public OutcomeReader {
public:
  static constexpr const char* UI_PATH = "Prefabs/UI/";

  engine::SceneObject* canvas = nullptr;         // set by the scene: parent of every screen
  engine::SceneObject* cameraLoading = nullptr;  // set by the scene: shows the loading screen
  KillCam* killCam = nullptr;                    // set by the scene: replays a fatal hit
  engine::SceneObject* mainMenu = nullptr;
  engine::SceneObject* inGame = nullptr;
  engine::SceneObject* pauseScreen = nullptr;
  engine::SceneObject* resultScreen = nullptr;
  engine::SceneObject* leaveConfirmation = nullptr;
  engine::SceneObject* loadingScreen = nullptr;
  engine::SceneObject* tutorialScreen = nullptr;
  engine::SceneObject* fadeScreen = nullptr;
  engine::SceneObject* deflectScreen = nullptr;
  engine::SceneObject* virtualJoystick = nullptr;
  engine::SceneObject* upgradeScreen = nullptr;
  engine::SceneObject* rewardAds = nullptr;
  engine::SceneObject* optionsScreen = nullptr;  // made when first opened; takes its own back key
  engine::Image* iconJoystick = nullptr;
  UIGameplay* UIG = nullptr;
  engine::Joystick* joystick = nullptr;
  UpgradeManager* upgradeManager = nullptr;  // on the same object; known once the boot has read it
  engine::Slider* battery = nullptr;
  bool isTutorial = false;  // the tutorial has been shown in this run of the app

  void OnFirstWake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Read(std::span<const Outcome> outcomes) override;

  // The pause key: pauses running play or resumes a paused one, as the back key does in
  // those two cases; false when neither applies.
  bool PauseKey();
  void UIState(int state);
  // The result: the screen up, an interstitial and the banner asked for, the HUD gone.
  void EndGameScreen() override;
  void CallDeflect();
  void HideResult();
  void HideMainmenu();
  void HideCombotxt();
  void CallJoystick();
  void KillJoystick() override;
  void CallVirtualJoystick() override;
  void HideJoystickIcon() override;
  void ComboCalling() override;
  void ShowJoystickIcon() override;
  bool MenuShown() const override;
  void ReplayHit(engine::SceneObject& shot) override;
  void Retry();
  void ForRetry();
  engine::Task CallFade();
  engine::Task FadeRetry();
  engine::Task Load(std::string path, std::function<void(engine::SceneObject*)> act);
  // The boot's steps that are the screens': the effects kept quiet, each screen of the
  // table made in turn (SCREEN_COUNT of them), and at the end the menu shown.
  static constexpr size_t SCREEN_COUNT = 12;
  engine::Task QuietLoading();
  engine::Task LoadScreen(size_t index);
  engine::Task ShowMenu();
  const Boot* boot = nullptr;  // set by the scene: the start-up the loading screen shows
  int curStateValue() const { return curState; }
  // A dialog is open over every screen: the options, the consent question or a
  // full-screen ad. What is on top answers first; the screens below wait.
  bool DialogOnTop() const;

private:
  struct ScreenLoad;  // a row of the boot's screen table
  void BackKey();
  // The consent question or a full-screen ad is over every screen; they answer the back key.
  bool OverlayShown() const;
  void ShowPhase(Phase phase, Phase under);
  void ResetSlider();             // the HUD's stage bar back to its start
  void ResetStageDistanceText();  // the HUD's stage labels rewritten
  static bool Shown(const engine::SceneObject* screen);

  // The managers, taken once when the screen manager starts.
  GameManager* gameMaster = nullptr;
  SoundManager* SM = nullptr;
  StageManager* stageMaster = nullptr;
  ResourceManager* resourceMaster = nullptr;
  ParticleManager* particleMaster = nullptr;
  CameraMovement* camera = nullptr;
  UIResult* UIR = nullptr;
  UIMainMenu* UIMM = nullptr;
  UIPause* UIP = nullptr;
  UILeaveConfirmation* UILC = nullptr;
  int curState = 0;
};

}  // namespace game
