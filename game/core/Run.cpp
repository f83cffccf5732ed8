/*
 * Keeps a run's distances, best distance and coins in step with the settings store. Loading bounds
 * what was saved and rebuilds distances that disagree with the stage. Winning a stage moves the
 * distances on, then the best, then the stage number, inside one batch. The saving methods write
 * back the members as they find them, so the loads must come first.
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
  // Written negated so that NaN, which fails the comparison, gives 0 too.
  if (!(value >= 0)) return 0;
  // 2147483520 is the largest float below 2^31; converting a larger one to int would be undefined.
  return value >= 2147483520.0f ? 2147483520 : static_cast<int>(value);
}

std::string Distances(int distance, int distanceTemp, int stageCheck) {
  return std::to_string(distance) + "/" + std::to_string(distanceTemp) + "/" + std::to_string(stageCheck);
}
}  // namespace

// Leaves score_ and scorePlayer_ alone, so a revive goes on with the distance and points already
// made.
void Run::BeginPlay() {
  isGameStarted_ = true;
  isGameEnded_ = false;
  timer_ = START_TIMER;
  combo_ = 0;
  comboBarrier_ = 0;
}

void Run::LoadHighScore(const engine::SettingsStore& store) {
  highScore_ = std::max(0, store.GetInt(Keys::HIGH_SCORE, 0));
}

// An older build saved a won stage key by key, and a crash between the keys left them apart.
std::string Run::LoadProgress(engine::SettingsStore& store) {
  stageCheck_ = store.GetInt(Keys::STAGE_CHECK, 30);
  distanceTemp_ = store.GetInt(Keys::DISTANCE_TEMP, 30);
  distance_ = store.GetInt(Keys::DISTANCE, distance_);
  score_ = store.GetFloat(Keys::SCORE, 0);
  alrFirst_ = store.GetInt(Keys::ALR_FIRST, 0);
  if (!(score_ >= 0)) score_ = 0;  // replaced before any game starts; only NaN and negatives go
  const int32_t storedStage = store.GetInt(Keys::STAGE, 1);
  const int32_t stage = DistanceModel::ClampStage(storedStage);
  const StageDistances saved{distance_, distanceTemp_, stageCheck_};
  const StageDistances model = DistanceModel::ForStage(stage);
  // A stage above 1 means an earlier win, so the flag must be 1 there; at stage 1 a nonzero flag
  // becomes 1.
  const int first = stage > 1 || alrFirst_ != 0 ? 1 : 0;
  if (saved == model && first == alrFirst_ && stage == storedStage) return {};
  std::string line = "settings: stage " + std::to_string(storedStage) + " with distances " +
                     Distances(distance_, distanceTemp_, stageCheck_) + " cannot be reached; rebuilt as stage " +
                     std::to_string(stage) + " with " + Distances(model.distance, model.distanceTemp, model.stageCheck);
  distance_ = model.distance;
  distanceTemp_ = model.distanceTemp;
  stageCheck_ = model.stageCheck;
  alrFirst_ = first;
  engine::SettingsStore::Batch save(store);
  if (stage != storedStage) store.SetInt(Keys::STAGE, stage);
  if (first != store.GetInt(Keys::ALR_FIRST, 0)) store.SetInt(Keys::ALR_FIRST, first);
  store.SetInt(Keys::DISTANCE, distance_);
  store.SetInt(Keys::DISTANCE_TEMP, distanceTemp_);
  store.SetInt(Keys::STAGE_CHECK, stageCheck_);
  return line;
}

void Run::LoadCoin(const engine::SettingsStore& store) { coin_ = Clamp64(store.GetInt64(Keys::COIN, 0), 0, MAX_COIN); }

void Run::AdvanceStage(engine::SettingsStore& store) {
  engine::SettingsStore::Batch save(store);
  // The old end becomes the new start, so it is copied before stageCheck_ moves. From a fresh
  // 30/30 the first win gives start 30, length 35, end 65; the next gives 65, 40, 105.
  distance_ = stageCheck_;
  if (alrFirst_ == 0) {
    alrFirst_ = 1;
    store.SetInt(Keys::ALR_FIRST, 1);
    stageCheck_ = distanceTemp_;
  }
  distanceTemp_ += 5;
  stageCheck_ += distanceTemp_;
  store.SetInt(Keys::DISTANCE, distance_);
  store.SetInt(Keys::DISTANCE_TEMP, distanceTemp_);
  store.SetInt(Keys::STAGE_CHECK, stageCheck_);
  store.SetFloat(Keys::SCORE, score_);
}

void Run::RecordHighScore(engine::SettingsStore& store) {
  if (score_ >= static_cast<float>(highScore_)) {
    highScore_ = Truncate(score_);
    store.SetInt(Keys::HIGH_SCORE, highScore_);
  }
}

int Run::WinStage(engine::SettingsStore& store, int stage) {
  engine::SettingsStore::Batch save(store);
  // At the last stage the distances and the stage number stay as they are; only the best can
  // change.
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
  // With the end at 105 and a length of 40 the multiplier is 2, so 200 points add 400 coins.
  // scorePlayer_ is not cleared here, so a second call would credit them again.
  coin_ = AddCapped(coin_, MulCapped(scorePlayer_, StageMultiplier(), MAX_COIN), MAX_COIN);
  store.SetInt64(Keys::COIN, coin_);
}

void Run::PayForLevel(engine::SettingsStore& store, int64_t cost, const char* levelKey, int level) {
  engine::SettingsStore::Batch save(store);
  coin_ -= cost;
  store.SetInt64(Keys::COIN, coin_);
  store.SetInt(levelKey, level);
}

}  // namespace game
