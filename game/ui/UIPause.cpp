#include "game/ui/UIPause.h"

#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/Progression.h"
#include "game/core/StageManager.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UIPause::StartInit() {
  UIM = UIManager::Instance();
  if (resume) resume->onClick.AddListener([this] { ResumeClick(); });
  if (mainMenu) mainMenu->onClick.AddListener([this] { MainMenuClick(); });
}

void UIPause::ResumeClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayClickSound();
  if (GameManager* gm = GameManager::Instance()) gm->LiftPause();
  if (UIM && UIM->inGame) UIM->inGame->SetActive(true);
}

void UIPause::MainMenuClick() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->LiftPause();
  if (UIM) {
    if (UIM->inGame) UIM->inGame->SetActive(false);
    if (UIM->mainMenu) UIM->mainMenu->SetActive(true);
  }
  if (gm) gm->EndGame();
  if (gm) gm->ResetToStageStart();
  if (UIM) UIM->KillJoystick();
  StageManager* stage = StageManager::Instance();
  SendProgression(engine::ProgressionStatus::Fail, stage ? stage->stageCount : 1, gm ? gm->score : 0.0f);
}

}  // namespace game
