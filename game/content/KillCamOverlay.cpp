#include "game/content/KillCamOverlay.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiBuilder.h"
#include "game/ui/KillCam.h"

namespace game {

using namespace game::ui;
namespace pal = game::ui::palette;

KillCam& BuildKillCam(engine::SceneObject& canvasRoot) {
  auto* cam = canvasRoot.Add<KillCam>();
  engine::SceneObject& layer = *engine::CreateUIObject(canvasRoot, "Replay");
  Screen(layer, pal::CLEAR, true);  // the pointer reaches nothing underneath while it plays
  // Solid bands over the HUD's top and bottom, so the replay is not read as play.
  constexpr float TOP = 360, BOTTOM = 400;  // canvas units
  Panel(layer, "TopBand", At(0.5f, 1.0f, 4000, TOP, 0, -TOP * 0.5f), pal::PANEL_SOLID, 0);
  Panel(layer, "BottomBand", At(0.5f, 0.0f, 4000, BOTTOM, 0, BOTTOM * 0.5f), pal::PANEL_SOLID, 0);
  Label(layer, "Title", At(0.5f, 1.0f, 1000, 120, 0, -100), "HOW YOU WERE HIT", type::TITLE, pal::WARM,
        engine::Text::Alignment::MiddleCenter, true);
  Label(layer, "Note", At(0.5f, 1.0f, 1000, 70, 0, -200), "Half speed. Any key skips.", type::SMALL, pal::DIM);
  cam->progress = &Bar(layer, "Progress", At(0.5f, 1.0f, 800, 24, 0, -290), pal::WARM);
  // In the bottom band above the banner, which is drawn over the replay.
  cam->skip = &TextButton(layer, "Skip", At(0.5f, 0.0f, 520, BUTTON_HEIGHT, 0, (BOTTOM + BANNER_SPACE) * 0.5f), "SKIP",
                          pal::ACCENT);
  cam->skip->preferredFocus = true;
  cam->overlay = &layer;
  layer.SetSwitchedOn(false);
  return *cam;
}

}  // namespace game
