/*
 * Builds the game's twelve screens from one table, then switches them as the run changes phase, as
 * the back key is pressed and as other code asks. The boot's steps have an order: QuietLoading
 * mutes the effects, LoadScreen makes one row at a time, and ShowMenu puts the menu up and brings
 * the effects back. Start has to come before them, since they use the managers it takes. From then
 * on Read hands phase changes to ShowPhase, while Update polls the back key. Screen pointers can
 * be null, so they are switched through a helper that allows for it.
 */
#include "game/ui/UIManager.h"

#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/Outcomes.h"
#include "game/core/SettingsKeys.h"
#include "game/core/ShieldBattery.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/core/Wiring.h"
#include "game/effects/CameraMovement.h"
#include "game/effects/ParticleManager.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/KillCam.h"
#include "game/ui/ServerAdView.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeaveConfirmation.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "game/world/ResourceManager.h"

namespace game {

namespace {
// A screen that was not built stays null; skipping it here lets callers switch screens without
// checking first.
void SetSwitchedOn(engine::SceneObject* object, bool active) {
  if (object) object->SetSwitchedOn(active);
}
}  // namespace

// One row of the boot's screen table: the template under UI_PATH, the field that keeps
// the screen, whether the boot shows or hides it (the joystick stays as it was made) and
// its one-time set-up.
struct UIManager::ScreenLoad {
  enum class Shown { Show, Hide, AsMade };
  const char* name;
  engine::SceneObject* UIManager::*field;
  Shown shown;
  // May be null. LoadScreen calls it only for a screen that was built, after the field is filled
  // and the screen shown or hidden.
  void (*setUp)(UIManager& uiMaster, engine::SceneObject& screen);
  static const ScreenLoad ALL[SCREEN_COUNT];
};

// The twelve screens in the order the boot loads them.
const UIManager::ScreenLoad UIManager::ScreenLoad::ALL[SCREEN_COUNT] = {
    {"NewLoadingScreen", &UIManager::loadingScreen, Shown::Show, nullptr},
    {"VirtualJoystick", &UIManager::virtualJoystick, Shown::AsMade,
     [](UIManager& uiMaster, engine::SceneObject& o) { uiMaster.joystick = o.Find<engine::Joystick>(); }},
    {"HomeScreen", &UIManager::mainMenu, Shown::Hide,
     [](UIManager& uiMaster, engine::SceneObject& o) {
       uiMaster.UIMM = o.Find<UIMainMenu>();
       if (uiMaster.UIMM) uiMaster.UIMM->StartInit();
     }},
    {"Upgrade", &UIManager::upgradeScreen, Shown::Hide, nullptr},
    {"InGame", &UIManager::inGame, Shown::Hide,
     [](UIManager& uiMaster, engine::SceneObject& o) {
       uiMaster.UIG = o.Find<UIGameplay>();
       if (!uiMaster.UIG) return;
       uiMaster.UIG->StartInit();
       // The gauge belongs to the HUD, so the shield battery can get it only once this row is
       // loaded. gameMaster is used unchecked and must have been taken in Start by then.
       uiMaster.battery = uiMaster.UIG->batteryShield;
       uiMaster.gameMaster->battery->gauge = uiMaster.battery;
     }},
    {"PauseScreen", &UIManager::pauseScreen, Shown::Hide,
     [](UIManager& uiMaster, engine::SceneObject& o) {
       uiMaster.UIP = o.Find<UIPause>();
       if (uiMaster.UIP) uiMaster.UIP->StartInit();
     }},
    {"TutorialScreen", &UIManager::tutorialScreen, Shown::Hide, nullptr},
    {"ResultScreen", &UIManager::resultScreen, Shown::Hide,
     [](UIManager& uiMaster, engine::SceneObject& o) {
       uiMaster.UIR = o.Find<UIResult>();
       if (uiMaster.UIR) uiMaster.UIR->StartInit();
     }},
    {"LeaveConfirmation", &UIManager::leaveConfirmation, Shown::Hide,
     [](UIManager& uiMaster, engine::SceneObject& o) {
       uiMaster.UILC = o.Find<UILeaveConfirmation>();
       if (uiMaster.UILC) uiMaster.UILC->StartInit();
     }},
    {"FadeScreen", &UIManager::fadeScreen, Shown::Hide, nullptr},
    {"DeflectScreen", &UIManager::deflectScreen, Shown::Hide, nullptr},
    {"RewardedAds", &UIManager::rewardAds, Shown::Hide, nullptr},
};

// A screen that was never built counts as not shown, so the key handling below needs no null
// checks.
bool UIManager::Shown(const engine::SceneObject* screen) { return screen && screen->liveInTree(); }

void UIManager::OnFirstWake() { scene().System<Outcomes>().AddReader(*this); }

void UIManager::Start() {
  gameMaster = &Require<GameManager>();
  SM = &Require<SoundManager>();
  stageMaster = &Require<StageManager>();
  resourceMaster = &Require<ResourceManager>();
  particleMaster = &Require<ParticleManager>();
  camera = &Require<CameraMovement>();
  Wired(killCam, "kill-cam");
  // Only checked here, not kept: the upgradeManager field stays null until ShowMenu fills it.
  Wired(Find<UpgradeManager>(), "UpgradeManager");
}

void UIManager::OnDestroy() {
  // Looked up with FindSystem and checked, as the outcomes may be gone already when the scene is
  // torn down.
  if (auto* outcomes = scene().FindSystem<Outcomes>()) outcomes->RemoveReader(*this);
}

// Outcomes are applied in their order, so when several phase changes arrive together the last one
// decides what stays on screen.
void UIManager::Read(std::span<const Outcome> outcomes) {
  for (const Outcome& o : outcomes) {
    if (o.kind == Outcome::Kind::Deflected) CallDeflect();
    if (o.kind == Outcome::Kind::PhaseChanged) ShowPhase(o.phase, o.under);
  }
}

// What each phase shows; by the time its outcome is read the run has changed already.
void UIManager::ShowPhase(Phase phase, Phase under) {
  // The pause dialog is up exactly while a pause holds play, and holds the music with it.
  const bool paused = phase == Phase::Paused;
  // Acts only when the dialog and the phase disagree, so a change such as Starting to Playing
  // leaves the music alone.
  if (paused != Shown(pauseScreen)) {
    SetSwitchedOn(pauseScreen, paused);
    if (paused)
      SM->StopGameSound();
    else
      SM->UnpauseGameSound();  // a muted source resumes silently, so the sound switch holds
  }
  // The HUD's pause button, while a tap on it can still pause.
  const bool pausable =
      under == Phase::Starting || under == Phase::Playing || under == Phase::Boss || under == Phase::ReviveOffer;
  // Tests `under`, not `phase`: with phase Paused over Boss the button stays on, while a pause
  // over any phase not listed turns it off.
  if (UIG && UIG->pauseButton) UIG->pauseButton->object().SetSwitchedOn(pausable);
  // The revive offer; one opened by the hit that is being replayed waits behind the replay.
  SetSwitchedOn(rewardAds, under == Phase::ReviveOffer && !killCam->isPlaying());
  if (phase == Phase::Won || phase == Phase::Lost || phase == Phase::Result) ResetSlider();
  // Returning from a pause to Playing or Boss also passes here, so the labels are rewritten then
  // too.
  if (phase == Phase::Playing || phase == Phase::Boss) ResetStageDistanceText();
}

// The path and the callback are taken by value because the task goes on using its parameters after
// the wait. The new screen exists for one physics step before `act` sees it, so a template stored
// active can wake before its set-up has run.
engine::Task UIManager::Load(std::string path, std::function<void(engine::SceneObject*)> act) {
  engine::SceneObject* screen = engine::BuildObject(engine::Resources::Load(path), canvas);
  co_await engine::NextPhysicsStep();
  act(screen);
}

// The effects stay silent while the screens are made.
engine::Task UIManager::QuietLoading() {
  SM->MuteSFX();
  co_return;
}

// The index is not checked and must be below SCREEN_COUNT; each call makes exactly one row of the
// table.
engine::Task UIManager::LoadScreen(size_t index) {
  const ScreenLoad* row = &ScreenLoad::ALL[index];  // the table outlives the task
  co_await Load(std::string(UI_PATH) + row->name, [this, row](engine::SceneObject* o) {
    // The field is filled first, so a set-up that reaches the screen through this manager already
    // finds it.
    this->*(row->field) = o;
    if (row->shown != ScreenLoad::Shown::AsMade) SetSwitchedOn(o, row->shown == ScreenLoad::Shown::Show);
    if (o && row->setUp) row->setUp(*this, *o);
  });
}

engine::Task UIManager::ShowMenu() {
  engine::SceneObject* icon = virtualJoystick ? virtualJoystick->Child(1) : nullptr;
  // The icon is looked for under the joystick's second child. Without it iconJoystick stays null
  // and the icon calls do nothing.
  iconJoystick = icon ? icon->Find<engine::Image>() : nullptr;
  upgradeManager = Find<UpgradeManager>();  // read now; the screens know it from here on
  SetSwitchedOn(mainMenu, true);
  SetSwitchedOn(inGame, false);
  SetSwitchedOn(loadingScreen, false);
  SetSwitchedOn(cameraLoading, false);
  // Ends the silence begun in QuietLoading, so this step has to follow the last LoadScreen.
  SM->CallSFX();
  const int music = scene().settings().GetInt(SettingsKeys::MUSIC, 0);
  // A stored 0 means music on, and 0 is also the default, so a first launch shows the switch on;
  // any other value shows it off.
  if (UIMM && UIMM->sound) UIMM->sound->SetOn(music == 0);
  SM->PlayHomeSound();
  co_return;
}

void UIManager::Update() { BackKey(); }

void UIManager::BackKey() {
  // One press runs at most one branch of the chain below, in order: pause or resume, result, menu,
  // leave question. The upgrade check after the chain stands apart, because with the upgrades up
  // neither the menu nor the leave question is shown and the chain falls through.
  if (!scene().System<engine::Input>().GetBackKeyDown()) return;
  if (DialogOnTop()) return;
  if (PauseKey()) {
    // play paused, or paused play resumed
  } else if (gameMaster->isGameEnded() && Shown(resultScreen)) {
    if (UIR) UIR->MainMenuClick();
    SM->PlayClickSound();
  } else if (Shown(mainMenu) && !Shown(leaveConfirmation)) {
    // Menu and leave question replace each other: the first press swaps the menu for the question,
    // the next one swaps back.
    SetSwitchedOn(mainMenu, false);
    SetSwitchedOn(leaveConfirmation, true);
    SM->PlayClickSound();
    SetSwitchedOn(fadeScreen, false);
  } else if (Shown(leaveConfirmation) && !Shown(mainMenu)) {
    SetSwitchedOn(mainMenu, true);
    SetSwitchedOn(leaveConfirmation, false);
    SM->PlayClickSound();
  }
  // On the upgrades curState is 1, and UIState(0) sets it back to 0, so the next press is handled
  // as one on the menu.
  if (curState == 1) {
    SM->PlayClickSound();
    UIState(0);
  }
}

bool UIManager::DialogOnTop() const { return Shown(optionsScreen) || OverlayShown(); }

bool UIManager::OverlayShown() const {
  // Looked up anew at each call; a view that does not exist in the scene counts as closed.
  const auto* consent = scene().FindComponent<UIConsent>(true);
  const auto* ads = scene().FindComponent<HouseAdView>(true);
  const auto* serverAds = scene().FindComponent<ServerAdView>(true);
  return (consent && consent->isOpen()) || (ads && ads->fullScreenShown()) ||
         (serverAds && serverAds->fullScreenShown());
}

bool UIManager::PauseKey() {
  // BackKey has tested this already, but PauseKey is public and other callers rely on the test
  // here.
  if (DialogOnTop()) return false;  // what is on top closes first
  // Play can be paused only between its start and its end, and not under the tutorial or with the
  // dialog already up. True tells BackKey that the press is used up.
  if (gameMaster->isGameStarted() && !Shown(tutorialScreen) && !Shown(pauseScreen) && !gameMaster->isGameEnded()) {
    if (UIG) UIG->PauseClick();
    return true;
  }
  if (Shown(pauseScreen) && gameMaster->isGamePaused()) {
    if (UIP) UIP->ResumeClick();
    SM->UnpauseGameSound();
    return true;
  }
  return false;
}

// 1 is the upgrades and 0 the home screen, each with its own camera move. Another value changes no
// screen but is still stored for BackKey and curStateValue.
void UIManager::UIState(int state) {
  if (state == 1) {
    camera->UpgradeMovement();
    SetSwitchedOn(upgradeScreen, true);
    SetSwitchedOn(mainMenu, false);
  } else if (state == 0) {
    camera->HomeMovement();
    SetSwitchedOn(mainMenu, true);
    SetSwitchedOn(upgradeScreen, false);
  }
  curState = state;
}

void UIManager::EndGameScreen() {
  SetSwitchedOn(resultScreen, true);
  gameMaster->adsManager->ShowInterstitial();
  gameMaster->adsManager->ShowBanner();
  SetSwitchedOn(inGame, false);
}

void UIManager::CallDeflect() { SetSwitchedOn(deflectScreen, true); }
void UIManager::HideResult() { SetSwitchedOn(resultScreen, false); }
// Despite its name this hides the in-game HUD, not the menu; UIResult::OnWake relies on that.
void UIManager::HideMainmenu() { SetSwitchedOn(inGame, false); }

void UIManager::HideCombotxt() {
  if (UIG) UIG->HideComboText();
}

void UIManager::CallJoystick() { SetSwitchedOn(virtualJoystick, true); }
void UIManager::KillJoystick() { SetSwitchedOn(virtualJoystick, false); }

// Switches only the object that holds the joystick component, whereas CallJoystick switches the
// whole joystick screen.
void UIManager::CallVirtualJoystick() {
  if (joystick) joystick->object().SetSwitchedOn(true);
}

void UIManager::ResetSlider() {
  if (UIG && UIG->distance) UIG->distance->SetValue(0);
}

void UIManager::HideJoystickIcon() {
  if (iconJoystick) iconJoystick->object().SetSwitchedOn(false);
}

void UIManager::ShowJoystickIcon() {
  if (iconJoystick) iconJoystick->object().SetSwitchedOn(true);
}

bool UIManager::MenuShown() const { return Shown(mainMenu) || Shown(upgradeScreen); }

// killCam comes from the scene and is used unchecked here and in ShowPhase, which is why Start
// passes it through Wired.
void UIManager::ReplayHit(engine::SceneObject& shot) { killCam->Play(shot); }

void UIManager::ResetStageDistanceText() {
  if (UIG) UIG->ResetStageDistanceText();
}

void UIManager::ComboCalling() {
  if (UIG) UIG->ComboCalling();
}

// A retry without the fade: it does what pressing the menu's start button does.
void UIManager::Retry() {
  if (UIMM) UIMM->StartClick();
}

void UIManager::ForRetry() { StartTask(FadeRetry()); }

// The cover goes up at once, the game manager's Arrive runs at 0.3 s, and at 0.5 s the menu
// replaces the result and the cover goes. The swap is kept for the end so that it happens behind
// the cover.
engine::Task UIManager::CallFade() {
  SetSwitchedOn(fadeScreen, true);
  co_await engine::Seconds(0.3f);
  gameMaster->Arrive();
  co_await engine::Seconds(0.2f);
  SetSwitchedOn(mainMenu, true);
  HideResult();
  SetSwitchedOn(fadeScreen, false);
}

// The old enemies go and the screens are swapped only after 0.5 s, once the cover has been up.
// Arrive has to precede StartGame, which follows 0.45 s later, about 0.95 s after the call.
engine::Task UIManager::FadeRetry() {
  SetSwitchedOn(fadeScreen, true);
  co_await engine::Seconds(0.5f);
  resourceMaster->DespawnEnemy();
  SM->PlayClickSound();
  HideCombotxt();
  CallJoystick();
  SetSwitchedOn(resultScreen, false);
  SetSwitchedOn(mainMenu, false);
  SetSwitchedOn(inGame, true);
  gameMaster->adsManager->ShowBanner();
  gameMaster->Arrive();
  co_await engine::Seconds(0.45f);
  gameMaster->StartGame();
}

}  // namespace game
