#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
class HouseAdNetwork;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

// Draws what the built-in ad network shows: the banner strip along the bottom and the
// full-screen ads with their countdown and close button. The creatives are the game's
// own art, one child per creative (the shield, the robots, the upgrades). It draws
// nothing while another network is installed.
class HouseAdView : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  engine::SceneObject* banner = nullptr;
  std::array<engine::SceneObject*, 3> bannerCreatives{};
  engine::SceneObject* fullScreen = nullptr;
  std::array<engine::SceneObject*, 3> creatives{};
  engine::Text* countdown = nullptr;
  engine::Button* closeButton = nullptr;

  void Start() override;
  void Update() override;  // the back key closes the ad where its close button shows
  void AfterUpdate() override;
  // The network being drawn, or nullptr while it is not the built-in one.
  engine::HouseAdNetwork* network() const;
  bool fullScreenShown() const;
  bool closeShown() const;

private:
  void ShowCountdown(bool rewarded, double remaining);
  int shownSeconds_ = -1;
  bool shownRewarded_ = false;
};

}  // namespace game
