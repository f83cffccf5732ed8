#include "game/ui/AdsReward.h"

#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"

namespace game {

void AdsReward::ListRequiredParts(PartList& parts) {
  parts.Required("watchAds", watchAds);
  parts.Required("skipAds", skipAds);
}

void AdsReward::OnFirstWake() { gameMaster = &Require<GameManager>(); }

void AdsReward::Start() {
  watchAds->onClick.AddListener([this] { CheckReward(); });
  skipAds->onClick.AddListener([this] { Skip(); });
}

void AdsReward::CheckReward() { gameMaster->AcceptRevive(); }

void AdsReward::Skip() {
  gameMaster->DeclineRevive();
  object().SetSwitchedOn(false);  // a late tap on a dialog left over still closes it
}

}  // namespace game
