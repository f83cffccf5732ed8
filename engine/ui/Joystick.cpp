/*
 * Turns one press into two virtual axes. The press places the background, Follow converts pointer
 * positions into an offset, and Publish sets input_, the axes and the knob together so that they
 * agree. Reset is the shared way back to rest for release, wake and sleep, and held_ decides
 * whether drags and releases count.
 */
#include "engine/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
UiRect* FirstChildRect(SceneObject& o) { return o.childCount() > 0 ? o.Child(0)->Find<UiRect>() : nullptr; }
}  // namespace

Joystick* Joystick::Build(SceneObject& area, float backgroundSize, float knobSize) {
  UiRect::Of(area);
  if (!area.Find<Image>()) area.Add<Image>()->color = {255, 255, 255, 0};
  SceneObject* back = CreateUIObject(area, "Background");
  back->Find<UiRect>()->sizeOverAnchors = {backgroundSize, backgroundSize};
  auto* backImage = back->Add<Image>();
  backImage->sprite = Sprite::Circle();
  backImage->color = {255, 255, 255, 96};
  SceneObject* knobObject = CreateUIObject(*back, "Knob");
  knobObject->Find<UiRect>()->sizeOverAnchors = {knobSize, knobSize};
  auto* knobImage = knobObject->Add<Image>();
  knobImage->sprite = Sprite::Circle();
  knobImage->color = {255, 255, 255, 200};
  return area.Add<Joystick>();
}

void Joystick::OnFirstWake() {
  if (!background) background = FirstChildRect(object());
  // The knob is looked for under the background, so the background has to be settled first.
  if (!knob && background) knob = FirstChildRect(background->object());
}

float Joystick::Radius() const {
  if (radius > 0.0f) return radius;
  return background ? background->size().x * 0.5f : 0.0f;
}

void Joystick::Publish(glm::vec2 input) {
  input_ = input;
  Input& in = scene().System<Input>();
  in.SetVirtualAxis(horizontalAxis, input.x);
  in.SetVirtualAxis(verticalAxis, input.y);
  // Knob positions are in the background's own units: input (0.5, 0) at radius 160 puts the knob
  // 80 right of the centre.
  if (knob && background) knob->SetLocalPosition(background->rect().center() + input * Radius());
}

void Joystick::Reset() {
  held_ = false;
  Publish({0.0f, 0.0f});
  if (background) background->object().SetSwitchedOn(false);
}

void Joystick::OnPressDown(const PointerEvent& event) {
  if (!background) return;
  held_ = true;
  // Centre the background on the press; if the point cannot be placed it shows where it was.
  if (UiRect* parent = background->parentRect()) {
    glm::vec2 local;
    if (parent->ScreenPointToLocalPoint(event.pressPosition, local)) {
      // The rectangle's centre need not be the object's origin. Subtracting the offset, scaled
      // into the parent's units, lands the centre on the press.
      const glm::vec2 centreOffset = background->localScale() * background->rect().center();
      background->SetLocalPosition(local - centreOffset);
    }
  }
  background->object().SetSwitchedOn(true);
  Follow(event.position);
}

void Joystick::OnPressDrag(const PointerEvent& event) {
  if (held_) Follow(event.position);  // a drag left over from before a deactivation is not ours
}

void Joystick::OnPressUp(const PointerEvent& /*event*/) {
  if (held_) Reset();
}

void Joystick::Follow(glm::vec2 screenPoint) {
  const float r = Radius();
  glm::vec2 local;
  // Written as !(r > 0) so that a NaN radius is turned away along with zero, before the division
  // by r.
  if (!background || !(r > 0.0f) || !background->ScreenPointToLocalPoint(screenPoint, local)) return;
  glm::vec2 input = (local - background->rect().center()) / r;
  const float length = glm::length(input);
  // With threshold 1, radius 160, scale 1 and the pointer 240 units out, length is 1.5: the
  // background moves 80 units and input shrinks to length 1.
  if (moveThreshold > 0.0f && length > moveThreshold) {
    // Pull the background so that the pointer is exactly moveThreshold radii away.
    const glm::vec2 pull = input * (1.0f - moveThreshold / length) * r * background->localScale();
    background->SetLocalPosition(background->localPosition() + pull);
    input *= moveThreshold / length;
  }
  const float clamped = glm::length(input);
  // Reached when the threshold is 0 or above 1. Dividing by the length keeps the direction: (3, 4)
  // becomes (0.6, 0.8).
  if (clamped > 1.0f) input /= clamped;
  Publish(input);
}

}  // namespace engine
