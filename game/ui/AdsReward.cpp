#include "game/ui/AdsReward.h"

#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace game {

void AdsReward::Start() {
  if (watchAds) watchAds->onClick.AddListener([this] { CheckReward(); });
  if (skipAds) skipAds->onClick.AddListener([this] { Skip(); });
}

void AdsReward::CheckReward() {
  if (GameManager* gm = GameManager::Instance()) gm->ActionRewardAds();
}

void AdsReward::Skip() {
  if (GameManager* gm = GameManager::Instance()) gm->CancelAds();
  object().SetActive(false);
}

}  // namespace game
