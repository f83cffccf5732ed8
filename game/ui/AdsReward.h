#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
}

namespace game {

class GameManager;

// The revive offer: watch a rewarded advertisement to go on, or skip. If the
// advertisement cannot be shown, nothing happens and the dialog stays open.
class AdsReward : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  engine::Button* watchAds = nullptr;
  engine::Button* skipAds = nullptr;

  void OnFirstWake() override;
  void Start() override;
  void CheckReward();
  void Skip();

private:
  GameManager* gameMaster = nullptr;
};

}  // namespace game
