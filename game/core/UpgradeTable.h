#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace game {

// One upgrade: its value is base + level x step, the next level costs level^2 x priceFactor.
struct UpgradeTrack {
  float base = 0;
  float step = 0;
  int priceFactor = 0;  // coins
};

// The three upgrades that coins buy, as the upgrade table file gives them.
struct UpgradeTable {
  UpgradeTrack shieldCapacity;   // charge units
  UpgradeTrack shieldRecover;    // charge per second with the shield down
  UpgradeTrack barrierDuration;  // seconds

  // The built-in upgrades.json.
  static UpgradeTable BuiltIn();
};

inline constexpr int64_t MAX_PRICE_FACTOR = 1'000'000;

// Every track and field must be there: a base and a step from 0 to 1,000,000 and a
// whole price factor from 1 to MAX_PRICE_FACTOR; anything else is a FieldError.
UpgradeTable ReadUpgradeTable(const nlohmann::json& doc);

}  // namespace game
