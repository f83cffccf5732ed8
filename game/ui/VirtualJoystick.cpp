/*
 * Turns pointer events into a direction vector and moves the knob images to match. A press places
 * and shows the knob area, drags set the vector and the stick, and the release zeroes both and
 * hides the area. The vector stays zero until the first drag.
 */
#include "game/ui/VirtualJoystick.h"

#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace game {

namespace {
engine::Image* FirstChildImage(const engine::SceneObject& o) {
  return o.childCount() > 0 ? o.Child(0)->Find<engine::Image>() : nullptr;
}
}  // namespace

// At the first activation rather than the first frame: a press can arrive in between.
void VirtualJoystick::OnFirstWake() {
  rectT = Find<engine::UiRect>();
  // Images already assigned are kept; the child lookup only fills the gaps.
  if (!knobArea) knobArea = FirstChildImage(object());
  if (!knobStick && knobArea) knobStick = FirstChildImage(knobArea->object());
  SetKnobOff();
}

engine::UiRect* VirtualJoystick::KnobRect() const { return knobArea ? knobArea->Find<engine::UiRect>() : nullptr; }

engine::UiRect* VirtualJoystick::StickRect() const { return knobStick ? knobStick->Find<engine::UiRect>() : nullptr; }

void VirtualJoystick::OnPressDown(const engine::PointerEvent& event) { SetKnobOn(event); }

void VirtualJoystick::OnPressDrag(const engine::PointerEvent& event) {
  engine::UiRect* area = KnobRect();
  glm::vec2 p;
  if (!area || !area->ScreenPointToLocalPoint(event.position, p)) return;
  const glm::vec2 size = area->sizeOverAnchors;
  if (!(size.x > 0.0f && size.y > 0.0f)) return;  // a collapsed area has no direction
  // Scales half the area's size to 1: in a 200 x 200 area, (50, 0) becomes (0.5, 0), while (100,
  // 100) becomes (1, 1) and is then shortened to about (0.71, 0.71).
  p = 2.0f * p / size;
  const float length = glm::length(p);
  if (length > 1.0f) p /= length;
  inputVector_ = p;
  // Full deflection moves the stick a third of the area's size, about 67 units of 200.
  if (engine::UiRect* stick = StickRect()) stick->anchorOffset = inputVector_ * size / 3.0f;
}

void VirtualJoystick::OnPressUp(const engine::PointerEvent& /*event*/) {
  if (engine::UiRect* stick = StickRect()) stick->anchorOffset = {0.0f, 0.0f};
  inputVector_ = {0.0f, 0.0f};
  SetKnobOff();
}

void VirtualJoystick::SetKnobOn(const engine::PointerEvent& event) {
  engine::UiRect* area = KnobRect();
  glm::vec2 local;
  if (area && rectT && rectT->ScreenPointToLocalPoint(event.pressPosition, local)) area->SetLocalPosition(local);
  if (knobArea) knobArea->object().SetSwitchedOn(true);
}

void VirtualJoystick::SetKnobOff() {
  if (knobArea) knobArea->object().SetSwitchedOn(false);
}

}  // namespace game
