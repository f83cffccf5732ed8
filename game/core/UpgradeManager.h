#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/time/Task.h"
#include "game/core/UpgradeTable.h"

namespace game {

class GameManager;

// Coins buy levels of three upgrades. Values follow base + level x step, prices
// level^2 x price factor, as the upgrade table gives them. Lives on the screen manager's
// object; not a singleton.
class UpgradeManager : public engine::Component {
public:
  // The highest level a track reaches (its price, 5 x 10^13, is still below the most
  // coins the game counts); saved levels outside 1..MAX_LEVEL read as the nearest one.
  static constexpr int MAX_LEVEL = 1'000'000;

  UpgradeTable table = UpgradeTable::BuiltIn();  // set by the scene from the content folder

  float shieldCapacity = 0;   // charge units; the battery drains 1.25 a second
  float shieldRecover = 0;    // charge regained per second with the shield down
  float shieldDegrade = 0;    // kept for the templates; nothing reads it
  float barrierDuration = 0;  // seconds
  int sCapacityLevel = 1;
  int sRecoverLevel = 1;
  int bDurationLevel = 1;
  int64_t currCostSCapacity = 0;
  int64_t currCostSRecover = 0;
  int64_t currCostBDuration = 0;

  void Init();
  engine::Task PreLoad();  // the boot's step: Init once the settings are open
  // Each buys one level when the game controller's coins cover its price and the track
  // is below MAX_LEVEL; otherwise nothing changes. Returns whether it bought. The coins
  // and the level are saved in one transaction.
  bool SCapacityUpgrade();
  bool SRecoverUpgrade();
  bool BDurationUpgrade();
  void CostSCapacity();
  void CostSRecover();
  void CostBDuration();

private:
  GameManager* gameMaster = nullptr;  // whose coins pay; taken at the first purchase
  struct Track {
    int& level;
    int64_t& cost;
    float& value;
    const UpgradeTrack& rule;
    const char* key;
  };
  bool Buy(const Track& track);
  static int64_t Price(int level, int factor) { return int64_t{level} * level * factor; }
  static int ReadLevel(const char* key);
};

}  // namespace game
