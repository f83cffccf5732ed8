/*
 * Keeps the consent answers as 0 or 1 in the settings store, where a missing key reads as no.
 */
#include "game/services/Consent.h"

#include "engine/io/SettingsStore.h"

namespace game {

namespace {
constexpr const char* ASKED = SettingsKeys::CONSENT_ASKED;
constexpr const char* ADS = SettingsKeys::CONSENT_ADS;
constexpr const char* ANALYTICS = SettingsKeys::CONSENT_ANALYTICS;
}  // namespace

bool Consent::Asked(const engine::SettingsStore& store) { return store.GetInt(ASKED, 0) == 1; }

Consent Consent::Load(const engine::SettingsStore& store) {
  return {store.GetInt(ADS, 0) == 1, store.GetInt(ANALYTICS, 0) == 1};
}

void Consent::Store(engine::SettingsStore& store) const {
  store.SetInt(ADS, personalisedAds ? 1 : 0);
  store.SetInt(ANALYTICS, shareAnalytics ? 1 : 0);
  // Set whatever the answers are, so refusing both still counts as having answered.
  store.SetInt(ASKED, 1);
}

}  // namespace game
