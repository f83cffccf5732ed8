/*
 * Keeps the run's counters in step with the settings store: it loads them with bounds, moves them
 * on when a stage is won, and pays coins in and out. LoadProgress compares the saved distances
 * with DistanceModel, and AdvanceStage steps them so that they go on matching it. Each win is
 * written within one batch, as the stage number and the distances must agree at the next load.
 */
#include "game/core/Run.h"

#include <algorithm>

#include "engine/io/SettingsStore.h"
#include "game/core/DistanceModel.h"
#include "game/core/SettingsKeys.h"

namespace game {

namespace {
using Keys = SettingsKeys;

// A distance as a whole number of units; beyond 32 bits (never reached) it stops at the top.
int Truncate(float value) {
  // Written as a negated test so that NaN, which fails every ordered comparison, also gives 0.
  if (!(value >= 0)) return 0;
  // 2147483520 is the largest float below 2^31; converting a float of 2^31 or more to int would be
  // undefined.
  return value >= 2147483520.0f ? 2147483520 : static_cast<int>(value);
}

std::string Distances(int distance, int distanceTemp, int stageCheck) {
  return std::to_string(distance) + "/" + std::to_string(distanceTemp) + "/" + std::to_string(stageCheck);
}
}  // namespace

void Run::BeginPlay() {
  isGameStarted = true;
  isGameEnded = false;
  timer = START_TIMER;
  combo = 0;
  comboBarrier = 0;
}

void Run::LoadHighScore(const engine::SettingsStore& store) {
  highScore = std::max(0, store.GetInt(Keys::HIGH_SCORE, 0));
}

// An older build saved a won stage key by key, and a crash between the keys left them apart.
std::string Run::LoadProgress(engine::SettingsStore& store) {
  stageCheck = store.GetInt(Keys::STAGE_CHECK, 30);
  distanceTemp = store.GetInt(Keys::DISTANCE_TEMP, 30);
  distance = store.GetInt(Keys::DISTANCE, distance);
  score = store.GetFloat(Keys::SCORE, 0);
  alrFirst = store.GetInt(Keys::ALR_FIRST, 0);
  if (!(score >= 0)) score = 0;  // replaced before any game starts; only NaN and negatives go
  const int32_t storedStage = store.GetInt(Keys::STAGE, 1);
  const int32_t stage = DistanceModel::ClampStage(storedStage);
  const StageDistances saved{distance, distanceTemp, stageCheck};
  const StageDistances model = DistanceModel::ForStage(stage);
  // A stage above 1 means a stage has been won, so the flag must be 1 there; on stage 1 any
  // nonzero saved value becomes 1.
  const int first = stage > 1 || alrFirst != 0 ? 1 : 0;
  // For stage 3 the model gives start 65, length 40 and end 105; any other saved triple is
  // rebuilt.
  if (saved == model && first == alrFirst && stage == storedStage) return {};
  // Built before the fields are overwritten, because it quotes the saved distances.
  std::string line = "settings: stage " + std::to_string(storedStage) + " with distances " +
                     Distances(distance, distanceTemp, stageCheck) + " cannot be reached; rebuilt as stage " +
                     std::to_string(stage) + " with " + Distances(model.distance, model.distanceTemp, model.stageCheck);
  distance = model.distance;
  distanceTemp = model.distanceTemp;
  stageCheck = model.stageCheck;
  alrFirst = first;
  engine::SettingsStore::Batch save(store);
  if (stage != storedStage) store.SetInt(Keys::STAGE, stage);
  if (first != store.GetInt(Keys::ALR_FIRST, 0)) store.SetInt(Keys::ALR_FIRST, first);
  store.SetInt(Keys::DISTANCE, distance);
  store.SetInt(Keys::DISTANCE_TEMP, distanceTemp);
  store.SetInt(Keys::STAGE_CHECK, stageCheck);
  return line;
}

void Run::LoadCoin(const engine::SettingsStore& store) { coin = Clamp64(store.GetInt64(Keys::COIN, 0), 0, MAX_COIN); }

// From the first stage (0, 30, 30) a win gives start 30, length 35 and end 65; the next gives 65,
// 40 and 105. The old end must be copied to `distance` before `stageCheck` grows.
void Run::AdvanceStage(engine::SettingsStore& store) {
  engine::SettingsStore::Batch save(store);
  distance = stageCheck;
  if (alrFirst == 0) {
    alrFirst = 1;
    store.SetInt(Keys::ALR_FIRST, 1);
    stageCheck = distanceTemp;
  }
  distanceTemp += 5;
  stageCheck += distanceTemp;
  store.SetInt(Keys::DISTANCE, distance);
  store.SetInt(Keys::DISTANCE_TEMP, distanceTemp);
  store.SetInt(Keys::STAGE_CHECK, stageCheck);
  store.SetFloat(Keys::SCORE, score);
}

// The record is kept in whole units: a score of 33.5 is saved as 33.
void Run::RecordHighScore(engine::SettingsStore& store) {
  if (score >= static_cast<float>(highScore)) {
    highScore = Truncate(score);
    store.SetInt(Keys::HIGH_SCORE, highScore);
  }
}

int Run::WinStage(engine::SettingsStore& store, int stage) {
  engine::SettingsStore::Batch save(store);
  // At the last stage the number and the distances stay put, and only the record can still change.
  if (stage >= DistanceModel::MAX_STAGE) {
    RecordHighScore(store);
    return stage;
  }
  AdvanceStage(store);
  RecordHighScore(store);
  store.SetInt(Keys::STAGE, ++stage);
  return stage;
}

void Run::CreditCoins(engine::SettingsStore& store) {
  // With 100 coins, 40 points and a multiplier of 3 the balance becomes 220. The points are not
  // cleared here, so a second call would credit them again.
  coin = AddCapped(coin, MulCapped(scorePlayer, StageMultiplier(), MAX_COIN), MAX_COIN);
  store.SetInt64(Keys::COIN, coin);
}

// The balance is not checked here, so the caller must know that `coin` covers `cost`.
void Run::PayForLevel(engine::SettingsStore& store, int64_t cost, const char* levelKey, int level) {
  engine::SettingsStore::Batch save(store);
  coin -= cost;
  store.SetInt64(Keys::COIN, coin);
  store.SetInt(levelKey, level);
}

}  // namespace game
