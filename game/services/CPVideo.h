#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

namespace game {

// The cross-promotion panel over the main menu: plays one app's clip and opens the
// app's link when tapped. Only https clips are played, and only https, http and
// market links are opened (through the system's handler, never a shell); anything
// else is ignored with a log line. A clip that cannot be fetched or opened stops the
// panel with one log line; where no clip can play at all (no video library) the panel
// never shows, and says so once. Until the clip's first frame is there (while it
// downloads and starts) the panel shows nothing and takes no tap: its frame, title and
// picture appear with that frame.
class CPVideo : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  engine::VideoPlayer* videoPlayer = nullptr;  // from the scene
  std::string urlClicked;
  engine::Text* gameTitle = nullptr;  // from the scene
  engine::Image* frame = nullptr;     // the panel's face, which takes the taps; from the scene
  engine::Image* picture = nullptr;   // where the clip's frames are drawn; from the scene

  void Play(const std::string& title, const std::string& urlVideo, const std::string& urlClicked);
  void Clicked();
  void Stop();

  void Update() override;

  bool faceShown() const { return faceShown_; }

private:
  void ShowFace(bool shown);
  // A failed clip stops the panel with one log line; true when it did.
  bool StopOnFailure();

  std::string lastFailure_;  // the failure said last
  bool faceShown_ = true;
};

}  // namespace game
