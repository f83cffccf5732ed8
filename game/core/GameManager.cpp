#include "game/core/GameManager.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "game/core/Ads.h"
#include "game/core/Character.h"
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

// Every manager the flow drives is set by the scene before the first frame.
void GameManager::Start() {
  Wired(stageMaster, "StageManager");
  Wired(uiMaster, "UIManager");
  Wired(resourceMaster, "ResourceManager");
  Wired(adsManager, "AdsManager");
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
  uiMaster->ResetStageDistanceText();
  bossTime = false;
  BeginPlay();
  uiMaster->PauseCall();
  stageMaster->ResetStage();
  resourceMaster->PlayerCharacter().CallMeshPlayer();
}

void GameManager::FinishSequence(float wait, bool win) {
  uiMaster->StartCharging();
  uiMaster->HideJoystickIcon();
  uiMaster->KillJoystick();
  bossTime = false;
  isGameStarted = false;
  // The boss's shots too: a fallen boss's shots would otherwise carry into the next stage.
  resourceMaster->DespawnShots();
  uiMaster->ResetSlider();
  StartTask(Wait(wait, win));
  isGameEnded = true;
  uiMaster->CallVirtualJoystick();
}

void GameManager::FinishGame(bool win) { FinishSequence(1.2f, win); }
void GameManager::FinishGameNew(bool win) { FinishSequence(0.1f, win); }

engine::Task GameManager::Wait(float s, bool win) {
  uiMaster->PauseHide();
  uiMaster->BugPause();
  co_await engine::RealSeconds(s);
  resourceMaster->DeactivateSpawner();
  if (win)
    Win();
  else
    Lose();
}

void GameManager::Win() {
  stageMaster->stageCount = WinStage(scene().settings(), stageMaster->stageCount);
  DespawnAll();
  StartGame();
  SendProgression(engine::ProgressionStatus::Complete);
}

void GameManager::Lose() {
  CheckHighScore();
  uiMaster->EndGameScreen();
  uiMaster->ResetSlider();
  SendProgression(engine::ProgressionStatus::Fail);
}

void GameManager::CheckHighScore() { RecordHighScore(scene().settings()); }

void GameManager::EndGame() {
  resourceMaster->ResetPlayer();
  bossTime = false;
  isGameStarted = false;
  isGameEnded = false;
  uiMaster->OfferRevive();
  resourceMaster->DespawnShots();
  resourceMaster->DeactivateSpawner();
  resourceMaster->DespawnEnemy();
  resourceMaster->DespawnBoss();
  resourceMaster->PlayerCharacter().CallMeshPlayer();
}

void GameManager::DespawnAll() {
  resourceMaster->ResetPlayer();
  resourceMaster->DespawnShots();
  resourceMaster->DeactivateSpawner();
  resourceMaster->DespawnEnemy();
  resourceMaster->DespawnBoss();
}

engine::Task GameManager::ResetGame() {
  EndGame();
  co_await engine::NextPhysicsStep();
}

void GameManager::SetCoin() { CreditCoins(scene().settings()); }

void GameManager::AddCombo() {
  ++combo;
  if (!resourceMaster->PlayerCharacter().BarrierUp()) ++comboBarrier;
  uiMaster->ComboCalling();
  resourceMaster->PlayerCharacter().CallBarrier();
  timer = COMBO_WINDOW;
}

void GameManager::StartBoss() {
  bossTime = true;
  const int r = scene().random.Range(0, 3);
  resourceMaster->SpawnBoss(r);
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
  if (const std::string problem = LoadProgress(scene().settings()); !problem.empty()) scene().log.Error(problem);
  if (cam && resourceMaster->PlayerObject()) cam->SetParent(resourceMaster->PlayerObject());
  LoadCoin(scene().settings());
  co_await engine::NextPhysicsStep();
}

void GameManager::ActionRewardAds() {
  adsManager->ShowRewardedVideo([this] { Revive(); }, [this] { CancelAds(); });
}

void GameManager::LiftPause() {
  uiMaster->HidePauseScreen();
  scene().time.timeScale = 1;
  isGamePaused = false;
  uiMaster->UnpauseGameSound();  // the pause held the music
}

void GameManager::CancelAds() {
  LiftPause();
  uiMaster->HideRewardAds();
  FinishGameNew(false);
}

void GameManager::Revive() {
  StopAllTasks();
  resourceMaster->PlayerCharacter().StopCallDead();
  LiftPause();
  uiMaster->ResetStageDistanceText();
  BeginPlay();
  // Every shot, the boss's included: one trailing the shot that hit would kill again.
  resourceMaster->DespawnShots();
  resourceMaster->DespawnEnemy();
  uiMaster->CallVirtualJoystick();
  resourceMaster->PlayerCharacter().CallMeshPlayer();
  resourceMaster->ResetForRevive();
  uiMaster->HideRewardAds();
}

void GameManager::ForRevive() {
  uiMaster->StartCharging();
  uiMaster->KillJoystick();
  isGameStarted = false;
  isGameEnded = true;
}

void GameManager::SendProgression(engine::ProgressionStatus status) {
  game::SendProgression(status, stageMaster->stageCount, score);
}

}  // namespace game
