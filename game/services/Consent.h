#pragma once
#include "game/core/SettingsKeys.h"

namespace engine {
class SettingsStore;
}

namespace game {

// The player's answers to the first-launch question, kept in the settings store:
// personalised ads, and sending play statistics. Both are off until the player turns
// them on; until the question has been answered no ad is requested.
struct Consent {
  static constexpr const char* KEYS[] = {SettingsKeys::CONSENT_ASKED, SettingsKeys::CONSENT_ADS,
                                         SettingsKeys::CONSENT_ANALYTICS};

  bool personalisedAds = false;
  bool shareAnalytics = false;

  static bool Asked(const engine::SettingsStore& store);
  static Consent Load(const engine::SettingsStore& store);
  void Store(engine::SettingsStore& store) const;  // also marks the question answered
};

}  // namespace game
