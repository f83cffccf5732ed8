#include "game/ui/UIManager.h"

#include "engine/app/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsKeys.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/core/Wiring.h"
#include "game/effects/CameraMovement.h"
#include "game/effects/ParticleManager.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeaveConfirmation.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "game/world/ResourceManager.h"

namespace game {

namespace {
void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

bool UIManager::Shown(const engine::SceneObject* screen) { return screen && screen->activeInHierarchy(); }

void UIManager::Start() {
  GM = &Require<GameManager>();
  SM = &Require<SoundManager>();
  stageMaster = &Require<StageManager>();
  resourceMaster = &Require<ResourceManager>();
  particleMaster = &Require<ParticleManager>();
  camera = &Require<CameraMovement>();
  StartTask(UIStart());
}

engine::Task UIManager::Load(std::string path, std::function<void(engine::SceneObject*)> act) {
  engine::SceneObject* screen = engine::Instantiate(engine::Resources::Load(path), canvas);
  co_await engine::NextPhysicsStep();
  act(screen);
  ++bootStep_;
}

engine::Task UIManager::UIStart() {
  SM->MuteSFX();

  const std::string ui = UI_PATH;
  co_await Load(ui + "NewLoadingScreen", [this](engine::SceneObject* o) {
    loadingScreen = o;
    SetActive(o, true);
  });
  co_await Load(ui + "VirtualJoystick", [this](engine::SceneObject* o) {
    virtualJoystick = o;
    joystick = o ? o->GetComponent<engine::Joystick>() : nullptr;
  });
  co_await Load(ui + "HomeScreen", [this](engine::SceneObject* o) {
    mainMenu = o;
    SetActive(o, false);
    UIMM = o ? o->GetComponent<UIMainMenu>() : nullptr;
    if (UIMM) UIMM->StartInit();
  });
  co_await Load(ui + "Upgrade", [this](engine::SceneObject* o) {
    upgradeScreen = o;
    SetActive(o, false);
  });
  co_await Load(ui + "InGame", [this](engine::SceneObject* o) {
    inGame = o;
    SetActive(o, false);
    UIG = o ? o->GetComponent<UIGameplay>() : nullptr;
    if (UIG) {
      UIG->StartInit();
      battery = UIG->batteryShield;
    }
  });
  co_await Load(ui + "PauseScreen", [this](engine::SceneObject* o) {
    pauseScreen = o;
    SetActive(o, false);
    UIP = o ? o->GetComponent<UIPause>() : nullptr;
    if (UIP) UIP->StartInit();
  });
  co_await Load(ui + "TutorialScreen", [this](engine::SceneObject* o) {
    tutorialScreen = o;
    SetActive(o, false);
  });
  co_await Load(ui + "ResultScreen", [this](engine::SceneObject* o) {
    resultScreen = o;
    SetActive(o, false);
    UIR = o ? o->GetComponent<UIResult>() : nullptr;
    if (UIR) UIR->StartInit();
  });
  co_await Load(ui + "LeaveConfirmation", [this](engine::SceneObject* o) {
    leaveConfirmation = o;
    SetActive(o, false);
    UILC = o ? o->GetComponent<UILeaveConfirmation>() : nullptr;
    if (UILC) UILC->StartInit();
  });
  co_await Load(ui + "FadeScreen", [this](engine::SceneObject* o) {
    fadeScreen = o;
    SetActive(o, false);
  });
  co_await Load(ui + "DeflectScreen", [this](engine::SceneObject* o) {
    deflectScreen = o;
    SetActive(o, false);
  });
  co_await Load(ui + "RewardedAds", [this](engine::SceneObject* o) {
    rewardAds = o;
    SetActive(o, false);
  });

  co_await GM->PreLoad();
  ++bootStep_;
  co_await stageMaster->PreLoad();
  ++bootStep_;
  co_await resourceMaster->PreLoad();
  ++bootStep_;
  co_await particleMaster->PreLoad();
  ++bootStep_;

  engine::SceneObject* icon = virtualJoystick ? virtualJoystick->Child(1) : nullptr;
  iconJoystick = icon ? icon->GetComponent<engine::Image>() : nullptr;
  upgradeManager = GetComponent<UpgradeManager>();
  if (upgradeManager) {
    upgradeManager->Init();
    GM->chargeShield = upgradeManager->shieldCapacity;
  }
  SetActive(mainMenu, true);
  SetActive(inGame, false);
  SetActive(loadingScreen, false);
  SetActive(cameraLoading, false);
  SM->CallSFX();
  const int music = scene().settings().GetInt(SettingsKeys::MUSIC, 0);
  if (UIMM && UIMM->sound) UIMM->sound->SetIsOn(music == 0);
  SM->PlayHomeSound();
  bootStep_ = BOOT_STEPS;
  bootFinished_ = true;
}

void UIManager::Update() {
  BackKey();
  Battery();
}

void UIManager::BackKey() {
  if (!scene().System<engine::Input>().GetBackKeyDown()) return;
  if (OverlayShown() || Shown(optionsScreen)) return;
  if (PauseKey()) {
    // play paused, or paused play resumed
  } else if (GM->isGameEnded && Shown(resultScreen)) {
    if (UIR) UIR->MainMenuClick();
    SM->PlayClickSound();
  } else if (Shown(mainMenu) && !Shown(leaveConfirmation)) {
    SetActive(mainMenu, false);
    SetActive(leaveConfirmation, true);
    SM->PlayClickSound();
    SetActive(fadeScreen, false);
  } else if (Shown(leaveConfirmation) && !Shown(mainMenu)) {
    SetActive(mainMenu, true);
    SetActive(leaveConfirmation, false);
    SM->PlayClickSound();
  }
  if (curState == 1) {
    SM->PlayClickSound();
    UIState(0);
  }
}

bool UIManager::OverlayShown() const {
  const auto* consent = scene().FindObjectOfType<UIConsent>(true);
  const auto* ads = scene().FindObjectOfType<HouseAdView>(true);
  return (consent && consent->isOpen()) || (ads && ads->fullScreenShown());
}

bool UIManager::PauseKey() {
  if (Shown(optionsScreen) || OverlayShown()) return false;  // what is on top closes first
  if (GM->isGameStarted && !Shown(tutorialScreen) && !Shown(pauseScreen) && !GM->isGameEnded) {
    if (UIG) UIG->PauseClick();
    return true;
  }
  if (Shown(pauseScreen) && GM->isGamePaused) {
    if (UIP) UIP->ResumeClick();
    SM->UnpauseGameSound();
    return true;
  }
  return false;
}

void UIManager::Battery() {
  if (!GM->isGameStarted || GM->isGamePaused || !upgradeManager) return;
  // Both read from the upgrades every frame, so a level bought in the upgrade screen
  // applies to the next charge.
  const float capacity = upgradeManager->shieldCapacity;
  float& charge = GM->chargeShield;
  if (charge >= capacity) charge = capacity;
  const float dt = scene().time.deltaTime;
  charge += isCharge ? dt * upgradeManager->shieldRecover : -dt * DECREMENT_BATTERY;
  if (!battery) return;
  if (battery->value() == 0) isCharge = true;  // empty: the shield is forced down
  if (UIG) battery->SetValue(charge / capacity);
}

void UIManager::UIState(int state) {
  if (state == 1) {
    camera->UpgradeMovement();
    SetActive(upgradeScreen, true);
    SetActive(mainMenu, false);
  } else if (state == 0) {
    camera->HomeMovement();
    SetActive(mainMenu, true);
    SetActive(upgradeScreen, false);
  }
  curState = state;
}

void UIManager::PauseCall() {
  if (UIG && UIG->pauseButton) UIG->pauseButton->object().SetActive(true);
}

void UIManager::PauseHide() {
  if (UIG && UIG->pauseButton) UIG->pauseButton->object().SetActive(false);
}

void UIManager::BugPause() { SetActive(pauseScreen, false); }

void UIManager::EndGameScreen() {
  ClearStalePause();
  SetActive(resultScreen, true);
  GM->adsManager->ShowInterstitial();
  GM->adsManager->ShowBanner();
  SetActive(inGame, false);
}

// The app can go to the background in the second between a lost game's end and the
// result screen; the HUD then pauses a game that is already over. Left in place, the
// pause would freeze the result screen's fades (scaled time) under a dialog whose
// resume brings the HUD back, so the result screen takes the pause away.
void UIManager::ClearStalePause() {
  if (GM->isGamePaused) GM->LiftPause();
}

void UIManager::CallDeflect() { SetActive(deflectScreen, true); }
void UIManager::HideResult() { SetActive(resultScreen, false); }
void UIManager::HideMainmenu() { SetActive(inGame, false); }

void UIManager::HideCombotxt() {
  if (UIG) UIG->HideComboText();
}

void UIManager::CallJoystick() { SetActive(virtualJoystick, true); }
void UIManager::KillJoystick() { SetActive(virtualJoystick, false); }

void UIManager::CallVirtualJoystick() {
  if (joystick) joystick->object().SetActive(true);
}

void UIManager::ResetSlider() {
  if (UIG && UIG->distance) UIG->distance->SetValue(0);
}

void UIManager::CallCharge() {
  if (upgradeManager) GM->chargeShield = upgradeManager->shieldCapacity;
}

void UIManager::HideJoystickIcon() {
  if (iconJoystick) iconJoystick->object().SetActive(false);
}

void UIManager::HidePauseScreen() { SetActive(pauseScreen, false); }
void UIManager::HideRewardAds() { SetActive(rewardAds, false); }

void UIManager::ResetStageDistanceText() {
  if (UIG) UIG->ResetStageDistanceText();
}

void UIManager::ComboCalling() {
  if (UIG) UIG->ComboCalling();
}

// A muted source resumes silently, so the sound switch holds.
void UIManager::UnpauseGameSound() { SM->UnpauseGameSound(); }

void UIManager::inGameActive(bool check) { SetActive(inGame, check); }

void UIManager::Retry() {
  if (UIMM) UIMM->StartClick();
}

void UIManager::ForRetry() { StartTask(FadeRetry()); }

engine::Task UIManager::CallFade() {
  SetActive(fadeScreen, true);
  co_await engine::Seconds(0.3f);
  GM->ResetToStageStart();
  resourceMaster->CallMeshPlayer();
  GM->EndGame();
  GM->scorePlayer = 0;
  co_await engine::Seconds(0.2f);
  SetActive(mainMenu, true);
  HideResult();
  SetActive(fadeScreen, false);
}

engine::Task UIManager::FadeRetry() {
  SetActive(fadeScreen, true);
  co_await engine::Seconds(0.5f);
  resourceMaster->DespawnEnemy();
  SM->PlayClickSound();
  HideCombotxt();
  PauseCall();
  CallCharge();
  CallJoystick();
  SetActive(resultScreen, false);
  SetActive(mainMenu, false);
  SetActive(inGame, true);
  GM->adsManager->ShowBanner();
  resourceMaster->CallMeshPlayer();
  GM->StartGame();
  GM->ResetToStageStart();
  GM->EndGame();
  GM->scorePlayer = 0;
  co_await engine::Seconds(0.45f);
  GM->StartGame();
}

}  // namespace game
