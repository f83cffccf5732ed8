#include "game/content/PromoPanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "game/content/UiBuilder.h"
#include "game/services/CPVideo.h"

namespace game {

using namespace game::ui;

CPVideo& BuildPromoPanel(engine::SceneObject& canvas) {
  // Between the menu's stage pill and its buttons, in the clips' 9:16 shape.
  engine::Image& frame = Panel(canvas, "CPVideo", At(0.5f, 0.5f, 400, 780, 0, -40), palette::PANEL_SOLID, 28);
  frame.takesPointer = true;  // the whole panel is the link's button: a tap never goes through it
  engine::SceneObject& panel = frame.object();
  engine::Image& picture = Panel(panel, "Video", At(0.5f, 1.0f, 370, 658, 0, -345), palette::CLEAR, 0);
  picture.sprite = engine::Sprite::Named(engine::VideoService::kPictureSprite);
  picture.color = {255, 255, 255, 255};
  picture.takesPointer = false;

  auto* video = panel.Add<CPVideo>();
  video->videoPlayer = panel.Add<engine::VideoPlayer>();
  video->frame = &frame;
  video->picture = &picture;
  video->gameTitle = &Label(panel, "Title", At(0.5f, 0.0f, 380, 90, 0, 55), "", type::SMALL, palette::TEXT,
                            engine::Text::Alignment::MiddleCenter, true);
  auto* button = panel.Add<engine::Button>();
  button->onClick.AddListener([video] { video->Clicked(); });
  panel.SetSwitchedOn(false);
  return *video;
}

}  // namespace game
