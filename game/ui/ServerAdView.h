#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class SceneObject;
class ServerAdNetwork;
class Text;
}  // namespace engine

namespace game {

// Draws what the server's ad network shows: the banner strip along the bottom and the
// full-screen ad with its countdown, each with the creative the server chose. A picture
// is drawn from its file; a clip plays through the scene's video backend (full screen
// only, silent while the game's sound is off). Tapping the full-screen creative opens its
// click link, web and store links only. It draws nothing while another network is
// installed.
class ServerAdView : public engine::Component {
public:
  engine::SceneObject* banner = nullptr;
  engine::Image* bannerPicture = nullptr;
  engine::SceneObject* fullScreen = nullptr;
  engine::Image* picture = nullptr;
  engine::Text* countdown = nullptr;

  void LateUpdate() override;
  void OnDisable() override { StopClip(); }
  // The network being drawn, or nullptr while it is not the server's.
  engine::ServerAdNetwork* network() const;
  bool fullScreenShown() const;
  void Clicked();  // the full-screen creative was tapped

  static bool IsClip(const std::string& creativePath);

private:
  void ShowFullScreen(const std::string& creativePath, bool rewarded, double remaining);
  void PlayClip(const std::string& path);
  void StopClip();

  std::string clip_;         // the creative playing in the video backend, "" when none
  bool clipFailed_ = false;  // this showing's clip cannot be played
  std::string clickUrl_;
  int shownSeconds_ = -1;
};

}  // namespace game
