#include "game/core/GameManager.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "game/core/Ads.h"
#include "game/core/Character.h"
#include "game/core/DistanceModel.h"
#include "game/core/Outcomes.h"
#include "game/core/PlayField.h"
#include "game/core/Progression.h"
#include "game/core/Screens.h"
#include "game/core/ShieldBattery.h"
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
  Wired(battery, "ShieldBattery");
  LoadHighScore(scene().settings());
  scene().time.targetFrameRate = TARGET_FRAME_RATE;
  scene().System<engine::Input>().multiTouchEnabled = false;
  scene().System<engine::AnalyticsService>().sink().Initialize();
}

void GameManager::Update() {
  if (!isGameStarted_) return;
  timer_ -= scene().time.deltaTime;
  if (timer_ <= 0) {
    combo_ = 0;
    comboBarrier_ = 0;
  }
}

bool GameManager::Allows(Intent intent) const { return NextPhase(step_, intent, Context()).has_value(); }

PhaseContext GameManager::Context(bool reviveOffered) const {
  return PhaseContext{.bossCalled = bossTime_, .reviveOffered = reviveOffered};
}

bool GameManager::Enter(Intent intent, PhaseContext context) {
  const std::optional<PhaseStep> next = NextPhase(step_, intent, context);
  if (!next) {
    scene().log.Debug(std::string("play: ") + IntentName(intent) + " refused in phase " + PhaseName(step_.phase));
    return false;
  }
  // What a pause holds counts too: a stage that starts under it brings the pause button back.
  const bool moved = !(*next == step_);
  step_ = *next;
  if (moved) {
    Outcome changed;
    changed.kind = Outcome::Kind::PhaseChanged;
    changed.phase = step_.phase;
    changed.under = step_.under;
    scene().System<Outcomes>().Push(changed);
  }
  return true;
}

bool GameManager::StartRun(bool tutorialFirst) {
  if (!Enter(Intent::StartRun)) return false;
  reviveLeft_ = true;
  if (!tutorialFirst) StartGame();
  ResetToStageStart();
  battery->Fill();
  resourceMaster->PlayerCharacter().CallMeshPlayer();
  game::SendProgression(engine::ProgressionStatus::Start, stageMaster->stageCount);
  return true;
}

bool GameManager::StartGame() {
  if (!Enter(Intent::Play)) return false;
  BeginStage();
  return true;
}

void GameManager::BeginStage() {
  bossTime_ = false;
  BeginPlay();
  stageMaster->ResetStage();
  resourceMaster->PlayerCharacter().CallMeshPlayer();
}

void GameManager::FinishSequence(float wait, bool win) {
  battery->Lower();
  uiMaster->HideJoystickIcon();
  uiMaster->KillJoystick();
  bossTime_ = false;
  isGameStarted_ = false;
  // The boss's shots too: a fallen boss's shots would otherwise carry into the next stage.
  resourceMaster->DespawnShots();
  StartTask(Wait(wait, win));
  isGameEnded_ = true;
  uiMaster->CallVirtualJoystick();
}

engine::Task GameManager::Wait(float s, bool win) {
  co_await engine::RealSeconds(s);
  // Play may have been left meanwhile (the pause dialog's main menu): the moment's end
  // then neither starts the next stage under the menu nor opens the result over it.
  if (step_.under != (win ? Phase::Won : Phase::Lost)) co_return;
  resourceMaster->DeactivateSpawner();
  if (win)
    Win();
  else
    Lose();
}

void GameManager::Win() {
  // The new stage number has to be in place before StartGame calls ResetStage.
  stageMaster->stageCount = WinStage(scene().settings(), stageMaster->stageCount);
  DespawnAll();
  StartGame();
  SendProgression(engine::ProgressionStatus::Complete);
}

void GameManager::Lose() {
  // A pause taken in the lost game's last moment (the app in the background) would hold
  // the result screen's fades under a dialog whose resume brings the HUD back.
  const bool held = isGamePaused_;
  Enter(Intent::ShowResult);
  CheckHighScore();
  if (held) LiftPause();
  uiMaster->EndGameScreen();
  SendProgression(engine::ProgressionStatus::Fail);
}

void GameManager::CheckHighScore() { RecordHighScore(scene().settings()); }

bool GameManager::EndGame() {
  if (!Enter(Intent::End)) return false;
  LeaveToIdle();
  return true;
}

void GameManager::LeaveToIdle() {
  resourceMaster->ResetPlayer();
  bossTime_ = false;
  isGameStarted_ = false;
  isGameEnded_ = false;
  reviveLeft_ = true;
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

void GameManager::SetCoin() { CreditCoins(scene().settings()); }

void GameManager::AddCombo() {
  ++combo_;
  if (!resourceMaster->PlayerCharacter().BarrierUp()) ++comboBarrier_;
  uiMaster->ComboCalling();
  // The chain raises the barrier; one still closing refuses it, and the chain counts on.
  if (comboBarrier_ >= BARRIER_COMBO && resourceMaster->PlayerCharacter().CallBarrier()) comboBarrier_ = 0;
  timer_ = COMBO_WINDOW;
}

bool GameManager::StartBoss() {
  if (!Enter(Intent::CallBoss)) return false;
  bossTime_ = true;
  const int r = scene().random.Range(0, 3);
  resourceMaster->SpawnBoss(r);
  return true;
}

int64_t GameManager::SetScorePlayerShield() {
  scorePlayer_ = AddCapped(scorePlayer_, int64_t{StageMultiplier()} * 5, MAX_COIN);
  return scorePlayer_;
}

int64_t GameManager::SetScorePlayerEnemy() {
  scorePlayer_ = AddCapped(scorePlayer_, int64_t{StageMultiplier()} * 2, MAX_COIN);
  return scorePlayer_;
}

engine::Task GameManager::PreLoad() {
  if (const std::string problem = LoadProgress(scene().settings()); !problem.empty()) scene().log.Error(problem);
  if (cam && resourceMaster->PlayerObject()) cam->SetParent(resourceMaster->PlayerObject());
  LoadCoin(scene().settings());
  co_await engine::NextPhysicsStep();
}

bool GameManager::Pause() {
  if (!Enter(Intent::Pause)) return false;
  scene().time.timeScale = 0;
  isGamePaused_ = true;
  return true;
}

bool GameManager::Resume() {
  if (!Enter(Intent::Resume)) return false;
  LiftPause();
  return true;
}

void GameManager::LiftPause() {
  scene().time.timeScale = 1;
  isGamePaused_ = false;
}

bool GameManager::Die() {
  // Asked first and always, as the offer's own check reads no more than a flag.
  const bool rewardReady = adsManager->IsRewardedVideoReady();
  const bool offer = reviveLeft_ && rewardReady;
  if (!Enter(Intent::Die, Context(offer))) return false;
  if (offer) {
    ForRevive();
    reviveLeft_ = false;  // one offer a run
  } else {
    FinishSequence(1.2f, false);
  }
  return true;
}

bool GameManager::AcceptRevive() {
  if (!Enter(Intent::AcceptRevive)) return false;
  adsManager->ShowRewardedVideo([this] { Revive(); }, [this] { DeclineRevive(); });
  return true;
}

bool GameManager::DeclineRevive() {
  if (!Enter(Intent::DeclineRevive)) return false;
  LiftPause();
  FinishSequence(0.1f, false);
  return true;
}

bool GameManager::Revive() {
  if (!Enter(Intent::Revive, Context())) return false;
  StopAllTasks();
  resourceMaster->PlayerCharacter().StopCallDead();
  LiftPause();
  BeginPlay();
  // Every shot, the boss's included: one trailing the shot that hit would kill again.
  resourceMaster->DespawnShots();
  resourceMaster->DespawnEnemy();
  uiMaster->CallVirtualJoystick();
  resourceMaster->PlayerCharacter().CallMeshPlayer();
  resourceMaster->ResetForRevive();
  return true;
}

void GameManager::ForRevive() {
  battery->Lower();
  uiMaster->KillJoystick();
  isGameStarted_ = false;
  isGameEnded_ = true;
}

bool GameManager::DefeatBoss() {
  if (!Enter(Intent::DefeatBoss)) return false;
  FinishSequence(1.2f, true);
  return true;
}

bool GameManager::Retry() {
  if (!Enter(Intent::Retry)) return false;
  SetCoin();
  game::SendProgression(engine::ProgressionStatus::Start, stageMaster->stageCount);
  return true;
}

bool GameManager::ToMenu() {
  const Phase from = step_.phase;
  if (!Enter(Intent::ToMenu)) return false;
  if (from == Phase::Result) {
    SetCoin();  // the points become coins as the result is left
    return true;
  }
  // Leaving from the pause dialog credits nothing; the points count on into the next game.
  LiftPause();
  LeaveToIdle();
  ResetToStageStart();
  game::SendProgression(engine::ProgressionStatus::Fail, stageMaster->stageCount, score_);
  return true;
}

bool GameManager::Arrive() {
  const Phase from = step_.phase;
  if (!Enter(Intent::Arrive)) return false;
  if (from == Phase::Retrying) {
    // The stage is set up as a start would and left again, so the retry begins from a
    // stage as fresh as the menu's.
    battery->Fill();
    resourceMaster->PlayerCharacter().CallMeshPlayer();
    BeginStage();
    ResetToStageStart();
  } else {
    ResetToStageStart();
    resourceMaster->PlayerCharacter().CallMeshPlayer();
  }
  LeaveToIdle();
  scorePlayer_ = 0;
  return true;
}

void GameManager::SendProgression(engine::ProgressionStatus status) {
  game::SendProgression(status, stageMaster->stageCount, score_);
}

}  // namespace game
