#include "game/core/GameManager.h"

#include <string>

#include "engine/app/Input.h"
#include "engine/io/SettingsStore.h"
#include "game/core/Ads.h"
#include "game/core/DistanceModel.h"
#include "game/core/PlayField.h"
#include "game/core/Progression.h"
#include "game/core/Screens.h"
#include "game/core/StageManager.h"
#include "game/core/Wiring.h"

namespace game {

namespace {
constexpr int TARGET_FRAME_RATE = 30;
}  // namespace

void GameManager::Start() {
  LoadHighScore(scene().settings());
  scene().time.targetFrameRate = TARGET_FRAME_RATE;
  scene().System<engine::Input>().multiTouchEnabled = false;
  scene().System<engine::AnalyticsService>().sink().Initialize();
}

void GameManager::Update() {
  if (!isGameStarted) return;
  timer -= scene().time.deltaTime;
  if (timer <= 0) {
    combo = 0;
    comboBarrier = 0;
  }
}

void GameManager::StartGame() {
  if (uiMaster) uiMaster->ResetStageDistanceText();
  bossTime = false;
  BeginPlay();
  if (uiMaster) uiMaster->PauseCall();
  if (stageMaster) stageMaster->ResetStage();
  if (resourceMaster) resourceMaster->CallMeshPlayer();
}

void GameManager::FinishSequence(float wait, bool win) {
  if (uiMaster) {
    uiMaster->StartCharging();
    uiMaster->HideJoystickIcon();
    uiMaster->KillJoystick();
  }
  bossTime = false;
  isGameStarted = false;
  // The boss's shots too: a fallen boss's shots would otherwise carry into the next stage.
  if (resourceMaster) resourceMaster->DespawnShots();
  if (uiMaster) uiMaster->ResetSlider();
  StartTask(Wait(wait, win));
  isGameEnded = true;
  if (uiMaster) uiMaster->CallVirtualJoystick();
}

void GameManager::FinishGame(bool win) { FinishSequence(1.2f, win); }
void GameManager::FinishGameNew(bool win) { FinishSequence(0.1f, win); }

engine::Task GameManager::Wait(float s, bool win) {
  if (uiMaster) {
    uiMaster->PauseHide();
    uiMaster->BugPause();
  }
  co_await engine::RealSeconds(s);
  if (resourceMaster) resourceMaster->DeactivateSpawner();
  if (win)
    Win();
  else
    Lose();
}

void GameManager::Win() {
  if (stageMaster) stageMaster->stageCount = WinStage(scene().settings(), stageMaster->stageCount);
  DespawnAll();
  StartGame();
  SendProgression(engine::ProgressionStatus::Complete);
}

void GameManager::Lose() {
  CheckHighScore();
  if (uiMaster) {
    uiMaster->EndGameScreen();
    uiMaster->ResetSlider();
  }
  SendProgression(engine::ProgressionStatus::Fail);
}

void GameManager::DistanceIncrement() { AdvanceStage(scene().settings()); }

void GameManager::CheckHighScore() { RecordHighScore(scene().settings()); }

void GameManager::EndGame() {
  if (resourceMaster) resourceMaster->ResetPlayer();
  bossTime = false;
  isGameStarted = false;
  isGameEnded = false;
  if (uiMaster) uiMaster->OfferRevive();
  if (resourceMaster) {
    resourceMaster->DespawnShots();
    resourceMaster->DeactivateSpawner();
    resourceMaster->DespawnEnemy();
    resourceMaster->DespawnBoss();
    resourceMaster->CallMeshPlayer();
  }
}

void GameManager::DespawnAll() {
  if (!resourceMaster) return;
  resourceMaster->ResetPlayer();
  resourceMaster->DespawnShots();
  resourceMaster->DeactivateSpawner();
  resourceMaster->DespawnEnemy();
  resourceMaster->DespawnBoss();
}

void GameManager::Retry() {
  if (uiMaster) uiMaster->OfferRevive();
  EndGame();
  StartGame();
  ResetToStageStart();
  SetCoin();
  scorePlayer = 0;
}

engine::Task GameManager::ResetGame() {
  EndGame();
  co_await engine::NextPhysicsStep();
}

void GameManager::SetCoin() { CreditCoins(scene().settings()); }

void GameManager::AddCombo() {
  ++combo;
  if (!resourceMaster || !resourceMaster->PlayerBarrierUp()) ++comboBarrier;
  if (uiMaster) uiMaster->ComboCalling();
  if (resourceMaster) resourceMaster->CallBarrier();
  timer = COMBO_WINDOW;
}

int GameManager::AddScore() {
  if (!bossTime) score += 10;
  return static_cast<int>(score);
}

void GameManager::StartBoss() {
  bossTime = true;
  const int r = scene().random.Range(0, 3);
  if (resourceMaster) resourceMaster->SpawnBoss(r);
}

int64_t GameManager::SetScorePlayerShield() {
  scorePlayer = AddCapped(scorePlayer, int64_t{StageMultiplier()} * 5, MAX_COIN);
  return scorePlayer;
}

int64_t GameManager::SetScorePlayerEnemy() {
  scorePlayer = AddCapped(scorePlayer, int64_t{StageMultiplier()} * 2, MAX_COIN);
  return scorePlayer;
}

engine::Task GameManager::PreLoad() {
  Wired(stageMaster, "StageManager");
  Wired(uiMaster, "UIManager");
  Wired(resourceMaster, "ResourceManager");
  Wired(adsManager, "AdsManager");
  if (const std::string problem = LoadProgress(scene().settings()); !problem.empty()) scene().log.Error(problem);
  if (cam && resourceMaster->PlayerObject()) cam->SetParent(resourceMaster->PlayerObject());
  LoadCoin(scene().settings());
  co_await engine::NextPhysicsStep();
}

void GameManager::ActionRewardAds() {
  if (!adsManager) return;
  adsManager->ShowRewardedVideo([this] { Revive(); }, [this] { CancelAds(); });
}

void GameManager::LiftPause() {
  if (uiMaster) uiMaster->HidePauseScreen();
  scene().time.timeScale = 1;
  isGamePaused = false;
  if (uiMaster) uiMaster->UnpauseGameSound();  // the pause held the music
}

void GameManager::CancelAds() {
  LiftPause();
  if (uiMaster) uiMaster->HideRewardAds();
  FinishGameNew(false);
}

void GameManager::Revive() {
  StopAllTasks();
  if (resourceMaster) resourceMaster->StopCallDead();
  LiftPause();
  if (uiMaster) uiMaster->ResetStageDistanceText();
  BeginPlay();
  // Every shot, the boss's included: one trailing the shot that hit would kill again.
  if (resourceMaster) {
    resourceMaster->DespawnShots();
    resourceMaster->DespawnEnemy();
  }
  if (uiMaster) uiMaster->CallVirtualJoystick();
  if (resourceMaster) {
    resourceMaster->CallMeshPlayer();
    resourceMaster->ResetForRevive();
  }
  if (uiMaster) uiMaster->HideRewardAds();
}

void GameManager::ForRevive() {
  if (uiMaster) {
    uiMaster->StartCharging();
    uiMaster->KillJoystick();
  }
  isGameStarted = false;
  isGameEnded = true;
}

void GameManager::SendProgression(engine::ProgressionStatus status) {
  game::SendProgression(status, stageMaster ? stageMaster->stageCount : 1, score);
}

}  // namespace game
