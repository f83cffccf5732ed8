/*
 * Connects the buy buttons to the UpgradeManager and fills the screen from its prices and levels
 * and the GameManager's coins. The managers are fetched at the first wake-up and the click
 * handlers attached in Start. Each wake-up and each purchase ends in CheckIfUpgradeable, which
 * reads everything afresh, so no price or level is stored here.
 */
#include "game/ui/UIUpgrade.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UpgradeManager.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
void Write(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}
void Pressable(engine::Button* button, bool yes) {
  if (button) button->takesPresses = yes;
}
}  // namespace

// Just the four buttons are required, because Start uses them without a null check. The labels may
// be missing: Write skips a null one.
void UIUpgrade::ListRequiredParts(PartList& parts) {
  parts.Required("homeButton", homeButton);
  parts.Required("shieldCapacity", shieldCapacity);
  parts.Required("shieldRecover", shieldRecover);
  parts.Required("immuneDuration", immuneDuration);
}

void UIUpgrade::OnFirstWake() {
  uiMaster = &Require<UIManager>();
  gameMaster = &Require<GameManager>();
  SM = &Require<SoundManager>();
}

void UIUpgrade::Start() {
  homeButton->onClick.AddListener([this] { HomeButton(); });
  shieldCapacity->onClick.AddListener([this] { ShieldCapacity(); });
  shieldRecover->onClick.AddListener([this] { ShieldRecoverSpeed(); });
  immuneDuration->onClick.AddListener([this] { ImmuneDuration(); });
}

void UIUpgrade::CheckIfUpgradeable() {
  const UpgradeManager* up = uiMaster->upgradeManager;
  if (!up) return;  // the upgrades are read at the end of the boot
  const int64_t coins = gameMaster->coin();
  Write(coin, std::to_string(coins));
  // Exact money is enough: with 100 coins a price of 100 leaves the button pressable, a price of
  // 101 does not.
  Pressable(immuneDuration, coins >= up->currCostBDuration);
  Pressable(shieldCapacity, coins >= up->currCostSCapacity);
  Pressable(shieldRecover, coins >= up->currCostSRecover);
  Write(capacityText, std::to_string(up->currCostSCapacity));
  Write(capacityLevelText, "LVL " + std::to_string(up->sCapacityLevel));
  Write(recoverText, std::to_string(up->currCostSRecover));
  Write(recoverLevelText, "LVL " + std::to_string(up->sRecoverLevel));
  Write(immuneText, std::to_string(up->currCostBDuration));
  Write(immuneLevelText, "LVL " + std::to_string(up->bDurationLevel));
}

void UIUpgrade::HomeButton() {
  SM->PlayClickSound();
  uiMaster->UIState(0);
}

template <class Purchase>
void UIUpgrade::Buy(Purchase purchase) {
  SM->PlayClickSound();
  purchase(*uiMaster->upgradeManager);
  // Prices, levels and coins may differ after the purchase, so all three buttons are judged again,
  // not just the pressed one.
  CheckIfUpgradeable();
}

void UIUpgrade::ShieldCapacity() {
  Buy([](UpgradeManager& up) { up.SCapacityUpgrade(); });
}
void UIUpgrade::ShieldRecoverSpeed() {
  Buy([](UpgradeManager& up) { up.SRecoverUpgrade(); });
}
void UIUpgrade::ImmuneDuration() {
  Buy([](UpgradeManager& up) { up.BDurationUpgrade(); });
}

}  // namespace game
