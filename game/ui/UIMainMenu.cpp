#include "game/ui/UIMainMenu.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/Phase.h"
#include "game/core/SettingsKeys.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/services/SDKController.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace game {

void UIMainMenu::ListRequiredParts(PartList& parts) {
  parts.Required("startButton", startButton);
  parts.Required("sound", sound);
  parts.Required("upgradeButton", upgradeButton);
  parts.Required("soundImage", soundImage);
}

void UIMainMenu::StartInit() {
  uiMaster = &Require<UIManager>();
  gameMaster = &Require<GameManager>();
  SM = &Require<SoundManager>();
  stageMaster = &Require<StageManager>();
  resourceMaster = &Require<ResourceManager>();
  startButton->onClick.AddListener([this] { StartClick(); });
  sound->onChange.AddListener([this](bool on) { SoundClick(on); });
  upgradeButton->onClick.AddListener([this] { UpgradeButton(); });
  // The cross-promotion video plays over the menu; a hook set beforehand stays.
  SDKController* sdk = &Require<SDKController>();
  if (!showCPVideo) showCPVideo = [sdk] { sdk->ShowCPVideo(); };
  if (!hideCPVideo) hideCPVideo = [sdk] { sdk->HideCPVideo(); };
}

void UIMainMenu::StartClick() {
  if (!gameMaster->Allows(Intent::StartRun)) return;  // a second tap as the menu goes
  gameMaster->adsManager->ShowBanner();
  object().SetSwitchedOn(false);
  if (uiMaster->inGame) uiMaster->inGame->SetSwitchedOn(true);
  const bool tutorialFirst = !uiMaster->isTutorial;
  if (tutorialFirst) {
    if (uiMaster->tutorialScreen) uiMaster->tutorialScreen->SetSwitchedOn(true);  // it starts the game itself
    uiMaster->isTutorial = true;
  }
  gameMaster->StartRun(tutorialFirst);
}

void UIMainMenu::SoundClick(bool act) {
  if (SM->SFX) SM->SFX->mute = !act;
  if (SM->BGM) SM->BGM->mute = !act;
  soundImage->sprite = spriteSound[act ? 0 : 1];
  scene().settings().SetInt(SettingsKeys::MUSIC, act ? 0 : 1);
}

void UIMainMenu::UpgradeButton() {
  SM->PlayClickSound();
  uiMaster->UIState(1);
}

void UIMainMenu::OnWake() {
  covered_ = false;  // a video started under a dialog gives way at the next update
  if (isFirst)
    isFirst = false;
  else if (showCPVideo)
    showCPVideo();
  // Shown once as the boot loads it, before its set-up takes the managers: no numbers yet.
  if (stageLevel && stageMaster) stageLevel->text = "Stage : " + std::to_string(stageMaster->stageCount);
  if (highScore && gameMaster) highScore->text = std::to_string(gameMaster->coin());
  ShowSaveProblem();
  StartTask(CallMesh());
}

void UIMainMenu::ShowSaveProblem() {
  auto& settings = scene().settings();
  settings.RetryPending();  // the menu is a natural moment to try a busy file again
  const std::string& problem = settings.saveProblem();
  if (!saveProblem) return;
  saveProblem->object().SetSwitchedOn(!problem.empty());
  saveProblem->text = problem.empty() ? std::string() : "Progress cannot be saved: " + problem;
}

// The promotion panel has a canvas of its own above the screens: a dialog opened over the
// menu (the options, the consent question, a full-screen ad) would sit under the clip, so
// the clip stops as the dialog opens. It comes back at the next showing of the menu.
void UIMainMenu::Update() {
  if (!uiMaster) return;  // shown as the boot makes it, before its set-up
  const bool covered = uiMaster->DialogOnTop();
  if (covered && !covered_ && hideCPVideo) hideCPVideo();
  covered_ = covered;
}

void UIMainMenu::OnSleep() {
  if (hideCPVideo) hideCPVideo();
}

engine::Task UIMainMenu::CallMesh() {
  co_await engine::RealSeconds(CALL_MESH_DELAY);
  if (uiMaster && uiMaster->fadeScreen) uiMaster->fadeScreen->SetSwitchedOn(false);
}

}  // namespace game
