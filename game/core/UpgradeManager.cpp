#include "game/core/UpgradeManager.h"

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsKeys.h"

namespace game {

void UpgradeManager::Init() {
  sCapacityLevel = ReadLevel(SettingsKeys::S_CAPACITY_LEVEL);
  sRecoverLevel = ReadLevel(SettingsKeys::S_RECOVER_LEVEL);
  bDurationLevel = ReadLevel(SettingsKeys::B_DURATION_LEVEL);
  CostSCapacity();
  CostSRecover();
  CostBDuration();
  barrierDuration = bDurationLevel * UP_BARRIERDURATION + PRE_BARRIERDURATION;
  shieldCapacity = sCapacityLevel * UP_SHIELDCAPACITY + PRE_SHIELDCAPACITY;
  shieldRecover = sRecoverLevel * UP_SHIELDRECOVER + PRE_SHIELDRECOVER;
}

int UpgradeManager::ReadLevel(const char* key) {
  const int level = engine::Scene::Current()->settings().GetInt(key, 1);
  return level < 1 ? 1 : level > MAX_LEVEL ? MAX_LEVEL : level;
}

bool UpgradeManager::Buy(const Track& track) {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->coin < track.cost) return false;  // never drive the coins negative
  if (track.level >= MAX_LEVEL) return false;
  gm->PayForLevel(scene().settings(), track.cost, track.key, track.level + 1);
  ++track.level;
  // The same formula as at start-up, so a bought level reads the same after a restart.
  track.value = track.base + track.level * track.step;
  track.cost = Price(track.level, track.priceFactor);
  return true;
}

bool UpgradeManager::SCapacityUpgrade() {
  return Buy({sCapacityLevel, currCostSCapacity, shieldCapacity, PRE_SHIELDCAPACITY, UP_SHIELDCAPACITY,
              PRE_COST_SHIELDCAPACITY, SettingsKeys::S_CAPACITY_LEVEL});
}

bool UpgradeManager::SRecoverUpgrade() {
  return Buy({sRecoverLevel, currCostSRecover, shieldRecover, PRE_SHIELDRECOVER, UP_SHIELDRECOVER,
              PRE_COST_SHIELDRECOVER, SettingsKeys::S_RECOVER_LEVEL});
}

bool UpgradeManager::BDurationUpgrade() {
  return Buy({bDurationLevel, currCostBDuration, barrierDuration, PRE_BARRIERDURATION, UP_BARRIERDURATION,
              PRE_COST_BARRIERDURATION, SettingsKeys::B_DURATION_LEVEL});
}

void UpgradeManager::CostSCapacity() { currCostSCapacity = Price(sCapacityLevel, PRE_COST_SHIELDCAPACITY); }
void UpgradeManager::CostSRecover() { currCostSRecover = Price(sRecoverLevel, PRE_COST_SHIELDRECOVER); }
void UpgradeManager::CostBDuration() { currCostBDuration = Price(bDurationLevel, PRE_COST_BARRIERDURATION); }

}  // namespace game
