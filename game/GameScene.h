#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class AdsManager;
class GameManager;
class HouseAdView;
class UIConsent;
class SDKController;
class UIManager;

// Builds the one scene of the game: the managers with their scene-set fields, the
// canvas, the cameras, the light, the pool parents and the content. The boot starts by
// itself with the first frame.
class GameScene {
public:
  struct Handles {
    GameManager* gameMaster = nullptr;
    UIManager* uiMaster = nullptr;
    AdsManager* adsManager = nullptr;
    UIConsent* consent = nullptr;
    HouseAdView* adView = nullptr;
    SDKController* sdkController = nullptr;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* mainCamera = nullptr;
  };

  static Handles Build(engine::Scene& scene);
  // Every key the game keeps in the settings store; rows under other keys belong to
  // someone else and go into no recording or report.
  static std::vector<std::string> OwnedSettingsKeys();
};

}  // namespace game
