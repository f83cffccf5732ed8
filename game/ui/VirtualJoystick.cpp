/*
 * Turns a finger's position into a direction vector and moves the knob images to match. A press
 * places and shows the knob area, each drag recomputes the vector from the finger's place inside
 * that area, and the release clears both. A press alone gives no direction; that comes with the
 * first drag.
 */
#include "game/ui/VirtualJoystick.h"

#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
engine::Image* FirstChildImage(const engine::SceneObject& o) {
  return o.childCount() > 0 ? o.Child(0)->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

// At the first activation rather than the first frame: a press can arrive in between.
void VirtualJoystick::Awake() {
  rectT = GetComponent<engine::RectTransform>();
  if (!knobArea) knobArea = FirstChildImage(object());
  if (!knobStick && knobArea) knobStick = FirstChildImage(knobArea->object());
  SetKnobOff();
}

engine::RectTransform* VirtualJoystick::KnobRect() const {
  return knobArea ? knobArea->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* VirtualJoystick::StickRect() const {
  return knobStick ? knobStick->GetComponent<engine::RectTransform>() : nullptr;
}

void VirtualJoystick::OnPointerDown(const engine::PointerEvent& event) { SetKnobOn(event); }

void VirtualJoystick::OnDrag(const engine::PointerEvent& event) {
  engine::RectTransform* area = KnobRect();
  glm::vec2 p;
  if (!area || !area->ScreenPointToLocalPoint(event.position, p)) return;
  const glm::vec2 size = area->sizeDelta;
  if (!(size.x > 0.0f && size.y > 0.0f)) return;  // a collapsed area has no direction
  // Measured from the area's centre in half sizes: with an area of 200 by 200, (50, 0) becomes
  // 0.5, and (150, 0) becomes 1.5, which is then shortened to 1.
  p = 2.0f * p / size;
  const float length = glm::length(p);
  if (length > 1.0f) p /= length;
  inputVector_ = p;
  // At full deflection the stick moves a third of the area's size from the centre.
  if (engine::RectTransform* stick = StickRect()) stick->anchoredPosition = inputVector_ * size / 3.0f;
}

void VirtualJoystick::OnPointerUp(const engine::PointerEvent& /*event*/) {
  // Centred on release, so the next press does not show the stick at its old place.
  if (engine::RectTransform* stick = StickRect()) stick->anchoredPosition = {0.0f, 0.0f};
  inputVector_ = {0.0f, 0.0f};
  SetKnobOff();
}

void VirtualJoystick::SetKnobOn(const engine::PointerEvent& event) {
  engine::RectTransform* area = KnobRect();
  glm::vec2 local;
  if (area && rectT && rectT->ScreenPointToLocalPoint(event.pressPosition, local)) area->SetLocalPosition(local);
  if (knobArea) knobArea->object().SetActive(true);
}

void VirtualJoystick::SetKnobOff() {
  if (knobArea) knobArea->object().SetActive(false);
}

}  // namespace game
