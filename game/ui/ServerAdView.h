#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/video/VideoBackend.h"
#include "game/core/TemplateParts.h"
#include "game/ui/AdClip.h"

namespace engine {
class Image;
class SceneObject;
class ServerAdNetwork;
class Text;
}  // namespace engine

namespace game {

// Draws what the server's ad network shows: the banner strip along the bottom and the
// full-screen ad with its countdown, each with the creative the server chose. A picture
// is drawn from its file; a clip plays in a video player of its own (one for the banner,
// one for full-screen ads, apart from the promotion panel's), silent while the game's
// sound is off. Tapping either creative opens its click link, web and store links only.
// It draws nothing while another network is installed.
class ServerAdView : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  engine::SceneObject* banner = nullptr;
  engine::Image* bannerPicture = nullptr;
  engine::SceneObject* fullScreen = nullptr;
  engine::Image* picture = nullptr;
  engine::Text* countdown = nullptr;

  void AfterUpdate() override;
  void OnSleep() override { StopClip(); }
  // The network being drawn, or nullptr while it is not the server's.
  engine::ServerAdNetwork* network() const;
  bool fullScreenShown() const;
  void Clicked();        // the full-screen creative was tapped
  void BannerClicked();  // the banner was tapped

  static bool IsClip(std::string_view creativePath);

private:
  void ShowBanner(std::string_view creativePath);
  void ShowFullScreen(const std::string& creativePath, bool rewarded, double remaining);
  void StopClip();

  AdClip bannerClip_{engine::VideoService::kBannerPicture};
  AdClip fullScreenClip_{engine::VideoService::kAdPicture};
  std::string clickUrl_;
  std::string bannerClickUrl_;
  int shownSeconds_ = -1;
};

}  // namespace game
