#include "engine/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
RectTransform* FirstChildRect(SceneObject& o) {
  return o.childCount() > 0 ? o.Child(0)->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

Joystick* Joystick::Build(SceneObject& area, float backgroundSize, float knobSize) {
  RectTransform::Of(area);
  if (!area.GetComponent<Image>()) area.AddComponent<Image>()->color = {255, 255, 255, 0};
  SceneObject* back = CreateUIObject(area, "Background");
  back->GetComponent<RectTransform>()->sizeDelta = {backgroundSize, backgroundSize};
  auto* backImage = back->AddComponent<Image>();
  backImage->sprite = Sprite::Circle();
  backImage->color = {255, 255, 255, 96};
  SceneObject* knobObject = CreateUIObject(*back, "Knob");
  knobObject->GetComponent<RectTransform>()->sizeDelta = {knobSize, knobSize};
  auto* knobImage = knobObject->AddComponent<Image>();
  knobImage->sprite = Sprite::Circle();
  knobImage->color = {255, 255, 255, 200};
  return area.AddComponent<Joystick>();
}

void Joystick::Awake() {
  if (!background) background = FirstChildRect(object());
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
  if (knob && background) knob->SetLocalPosition(background->rect().center() + input * Radius());
}

void Joystick::Reset() {
  held_ = false;
  Publish({0.0f, 0.0f});
  if (background) background->object().SetActive(false);
}

void Joystick::OnPointerDown(const PointerEvent& event) {
  if (!background) return;
  held_ = true;
  // Centre the background on the press; if the point cannot be placed it shows where it was.
  if (RectTransform* parent = background->parentRect()) {
    glm::vec2 local;
    if (parent->ScreenPointToLocalPoint(event.pressPosition, local)) {
      const glm::vec2 centreOffset = background->localScale() * background->rect().center();
      background->SetLocalPosition(local - centreOffset);
    }
  }
  background->object().SetActive(true);
  Follow(event.position);
}

void Joystick::OnDrag(const PointerEvent& event) {
  if (held_) Follow(event.position);  // a drag left over from before a deactivation is not ours
}

void Joystick::OnPointerUp(const PointerEvent& /*event*/) {
  if (held_) Reset();
}

void Joystick::Follow(glm::vec2 screenPoint) {
  const float r = Radius();
  glm::vec2 local;
  if (!background || !(r > 0.0f) || !background->ScreenPointToLocalPoint(screenPoint, local)) return;
  glm::vec2 input = (local - background->rect().center()) / r;
  const float length = glm::length(input);
  if (moveThreshold > 0.0f && length > moveThreshold) {
    // Pull the background so that the pointer is exactly moveThreshold radii away.
    const glm::vec2 pull = input * (1.0f - moveThreshold / length) * r * background->localScale();
    background->SetLocalPosition(background->localPosition() + pull);
    input *= moveThreshold / length;
  }
  const float clamped = glm::length(input);
  if (clamped > 1.0f) input /= clamped;
  Publish(input);
}

}  // namespace engine
