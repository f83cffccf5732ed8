/*
 * Turns saved upgrade levels into prices and play values, and sells further levels for coins. Init
 * reads the levels first and derives the rest from them and the table, so the table must be set
 * before it runs. The three purchase methods hand Buy references to their own fields, and Buy
 * moves level, value and price on together.
 */
#include "game/core/UpgradeManager.h"

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsKeys.h"
#include "game/core/Wiring.h"

namespace game {

engine::Task UpgradeManager::PreLoad() {
  Init();
  co_return;
}

void UpgradeManager::Init() {
  sCapacityLevel = ReadLevel(SettingsKeys::S_CAPACITY_LEVEL);
  sRecoverLevel = ReadLevel(SettingsKeys::S_RECOVER_LEVEL);
  bDurationLevel = ReadLevel(SettingsKeys::B_DURATION_LEVEL);
  CostSCapacity();
  CostSRecover();
  CostBDuration();
  barrierDuration = bDurationLevel * table.barrierDuration.step + table.barrierDuration.base;
  shieldCapacity = sCapacityLevel * table.shieldCapacity.step + table.shieldCapacity.base;
  shieldRecover = sRecoverLevel * table.shieldRecover.step + table.shieldRecover.base;
}

int UpgradeManager::ReadLevel(const char* key) {
  const int level = engine::Scene::Current()->settings().GetInt(key, 1);
  // Saved levels outside the range snap to the nearest end: 0 reads as 1, and an absent key gives
  // 1 as well.
  return level < 1 ? 1 : level > MAX_LEVEL ? MAX_LEVEL : level;
}

bool UpgradeManager::Buy(const Track& track) {
  // Not at Init: the levels are also read where no game is played.
  if (!gameMaster) gameMaster = &Require<GameManager>();
  if (gameMaster->coin() < track.cost) return false;  // never drive the coins negative
  if (track.level >= MAX_LEVEL) return false;
  // The payment is given the level after the current one while the field still holds the old
  // level, so the increment must follow.
  gameMaster->PayForLevel(scene().settings(), track.cost, track.key, track.level + 1);
  ++track.level;
  // The same formula as at start-up, so a bought level reads the same after a restart.
  track.value = track.rule.base + track.level * track.rule.step;
  // Price squares the new level: at level 3 with a factor of 10, the next one costs 3 x 3 x 10 =
  // 90 coins.
  track.cost = Price(track.level, track.rule.priceFactor);
  return true;
}

bool UpgradeManager::SCapacityUpgrade() {
  return Buy({sCapacityLevel, currCostSCapacity, shieldCapacity, table.shieldCapacity, SettingsKeys::S_CAPACITY_LEVEL});
}

bool UpgradeManager::SRecoverUpgrade() {
  return Buy({sRecoverLevel, currCostSRecover, shieldRecover, table.shieldRecover, SettingsKeys::S_RECOVER_LEVEL});
}

bool UpgradeManager::BDurationUpgrade() {
  return Buy(
      {bDurationLevel, currCostBDuration, barrierDuration, table.barrierDuration, SettingsKeys::B_DURATION_LEVEL});
}

void UpgradeManager::CostSCapacity() { currCostSCapacity = Price(sCapacityLevel, table.shieldCapacity.priceFactor); }
void UpgradeManager::CostSRecover() { currCostSRecover = Price(sRecoverLevel, table.shieldRecover.priceFactor); }
void UpgradeManager::CostBDuration() { currCostBDuration = Price(bDurationLevel, table.barrierDuration.priceFactor); }

}  // namespace game
