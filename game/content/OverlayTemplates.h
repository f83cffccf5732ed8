#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class HouseAdView;
class ServerAdView;
class UIConsent;

// What lies over every screen, on a canvas of its own: the consent dialog, and above it
// the ad networks' views. All start hidden.
UIConsent& BuildConsentDialog(engine::SceneObject& overlay);
HouseAdView& BuildHouseAdView(engine::SceneObject& overlay);
// The server network's view, all inactive until an ad shows.
ServerAdView& BuildServerAdView(engine::SceneObject& overlay);

}  // namespace game
