#include "game/core/GameManager.h"

#include "engine/app/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/actors/Player.h"
#include "game/core/Progression.h"
#include "game/core/StageManager.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace game {

namespace {
constexpr int TARGET_FRAME_RATE = 30;
}  // namespace

void GameManager::Start() {
  highScore = scene().settings().GetInt("HighScore", 0);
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
  if (uiMaster && uiMaster->UIG) uiMaster->UIG->ResetStageDistanceText();
  bossTime = false;
  isGameStarted = true;
  isGameEnded = false;
  timer = START_TIMER;
  combo = 0;
  comboBarrier = 0;
  if (uiMaster) uiMaster->PauseCall();
  if (stageMaster) stageMaster->ResetStage();
  if (resourceMaster && resourceMaster->ply) resourceMaster->ply->CallMeshPlayer();
}

void GameManager::FinishSequence(float wait, bool win) {
  if (uiMaster) {
    uiMaster->isCharge = true;
    if (uiMaster->iconJoystick) uiMaster->iconJoystick->gameObject().SetActive(false);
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
  DistanceIncrement();
  CheckHighScore();
  if (stageMaster) {
    ++stageMaster->stageCount;
    scene().settings().SetInt("Stage", stageMaster->stageCount);
  }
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

void GameManager::DistanceIncrement() {
  auto& settings = scene().settings();
  distance = stageCheck;
  if (alrFirst == 0) {
    alrFirst = 1;
    settings.SetInt("alrFirst", 1);
    stageCheck = distanceTemp;
  }
  distanceTemp += 5;
  stageCheck += distanceTemp;
  settings.SetInt("Distance", distance);
  settings.SetInt("DistanceTemp", distanceTemp);
  settings.SetInt("StageCheck", stageCheck);
  settings.SetFloat("Score", score);
}

void GameManager::CheckHighScore() {
  if (score >= static_cast<float>(highScore)) {
    highScore = static_cast<int>(score);
    scene().settings().SetInt("HighScore", highScore);
  }
}

void GameManager::EndGame() {
  if (resourceMaster) resourceMaster->ResetPlayer();
  bossTime = false;
  isGameStarted = false;
  isGameEnded = false;
  if (uiMaster) uiMaster->isReward = true;
  if (resourceMaster) {
    resourceMaster->DespawnShots();
    resourceMaster->DeactivateSpawner();
    resourceMaster->DespawnEnemy();
    resourceMaster->DespawnBoss();
    if (resourceMaster->ply) resourceMaster->ply->CallMeshPlayer();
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
  if (uiMaster) uiMaster->isReward = true;
  EndGame();
  StartGame();
  score = static_cast<float>(stageCheck - distanceTemp);
  SetCoin();
  scorePlayer = 0;
}

engine::Task GameManager::ResetGame() {
  EndGame();
  co_await engine::NextPhysicsStep();
}

void GameManager::SetCoin() {
  coin += scorePlayer * StageMultiplier();
  scene().settings().SetInt("coin", coin);
}

void GameManager::AddCombo() {
  ++combo;
  Player* player = resourceMaster ? resourceMaster->ply : nullptr;
  if (!player || !player->isBarrier) ++comboBarrier;
  if (uiMaster && uiMaster->UIG) uiMaster->UIG->ComboCalling();
  if (player) player->CallBarrier();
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

int GameManager::SetScorePlayerShield() {
  scorePlayer += StageMultiplier() * 5;
  return scorePlayer;
}

int GameManager::SetScorePlayerEnemy() {
  scorePlayer += StageMultiplier() * 2;
  return scorePlayer;
}

engine::Task GameManager::PreLoad() {
  stageMaster = StageManager::Instance();
  uiMaster = UIManager::Instance();
  resourceMaster = ResourceManager::Instance();
  auto& settings = scene().settings();
  stageCheck = settings.GetInt("StageCheck", 30);
  distanceTemp = settings.GetInt("DistanceTemp", 30);
  distance = settings.GetInt("Distance", distance);
  score = settings.GetFloat("Score", 0);
  alrFirst = settings.GetInt("alrFirst", 0);
  if (cam && resourceMaster && resourceMaster->player) cam->SetParent(resourceMaster->player);
  coin = settings.GetInt("coin", 0);
  co_await engine::NextPhysicsStep();
}

void GameManager::ActionRewardAds() {
  if (!adsManager) return;
  adsManager->ShowRewardedVideo([this] { Revive(); }, [this] { CancelAds(); });
}

void GameManager::LiftPause() {
  if (uiMaster && uiMaster->pauseScreen) uiMaster->pauseScreen->SetActive(false);
  scene().time.timeScale = 1;
  isGamePaused = false;
  // The pause held the music; a muted source resumes silently, so the sound switch holds.
  if (SoundManager* sound = SoundManager::Instance()) sound->UnpauseGameSound();
}

void GameManager::CancelAds() {
  LiftPause();
  if (uiMaster && uiMaster->rewardAds) uiMaster->rewardAds->SetActive(false);
  FinishGameNew(false);
}

void GameManager::Revive() {
  StopAllTasks();
  Player* player = resourceMaster ? resourceMaster->ply : nullptr;
  if (player) player->StopCallDead();
  LiftPause();
  if (uiMaster && uiMaster->UIG) uiMaster->UIG->ResetStageDistanceText();
  isGameStarted = true;
  isGameEnded = false;
  timer = START_TIMER;
  combo = 0;
  comboBarrier = 0;
  // Every shot, the boss's included: one trailing the shot that hit would kill again.
  if (resourceMaster) {
    resourceMaster->DespawnShots();
    resourceMaster->DespawnEnemy();
  }
  if (uiMaster) uiMaster->CallVirtualJoystick();
  if (player) {
    player->CallMeshPlayer();
    player->ResetForRevive();
  }
  if (uiMaster && uiMaster->rewardAds) uiMaster->rewardAds->SetActive(false);
}

void GameManager::ForRevive() {
  if (uiMaster) {
    uiMaster->isCharge = true;
    uiMaster->KillJoystick();
  }
  isGameStarted = false;
  isGameEnded = true;
}

void GameManager::SendProgression(engine::ProgressionStatus status) {
  game::SendProgression(status, stageMaster ? stageMaster->stageCount : 1, score);
}

}  // namespace game
