#pragma once
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

// An ad's clip in one of the scene's video players (silent while the game's sound is off).
// Started once per showing; a clip that cannot be played, at the start or later, is
// logged once and not tried again until the next showing.
class AdClip {
public:
  explicit AdClip(const char* picture) : picture_(picture) {}

  // Starts `path`, or keeps it playing; false while this showing's clip cannot play.
  bool Play(engine::Scene& scene, std::string_view path);
  // Ends the showing.
  void Stop(engine::Scene& scene);
  const char* picture() const { return picture_; }

private:
  const char* picture_;  // the player's sprite name
  std::string clip_;     // the creative playing, "" when none
  bool failed_ = false;
};

}  // namespace game
