#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class HouseAdView;
class UIConsent;

// What lies over every screen, on a canvas of its own: the consent dialog, and above it
// the built-in network's ads. Both start hidden.
UIConsent& BuildConsentDialog(engine::SceneObject& overlay);
HouseAdView& BuildHouseAdView(engine::SceneObject& overlay);

}  // namespace game
