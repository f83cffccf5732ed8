/*
 * Follows a press from down to up and decides whether it counts as a click. held_ records that the
 * widget was interactable at the down; the state and the final Press() combine it with what lies
 * under the pointer.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Selectable::OnDisable() { held_ = false; }

bool Selectable::IsOver(const SceneObject* hit) const {
  for (const SceneObject* o = hit; o; o = o->parent())
    if (o == &object()) return true;
  return false;
}

Selectable::State Selectable::state() const {
  if (!interactable) return State::Disabled;
  const auto* ui = scene().FindSystem<UISystem>();
  return held_ && ui && IsOver(ui->hovered()) ? State::Pressed : State::Normal;
}

Color32 Selectable::stateColor() const {
  switch (state()) {
    case State::Normal:
      return normalColor;
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
  }
  return normalColor;
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) { held_ = interactable; }

void Selectable::OnPointerUp(const PointerEvent& event) {
  const bool completed = held_ && interactable && IsOver(event.hit);
  // Cleared before Press(), so code run by the press already sees the widget as released.
  held_ = false;
  if (completed) Press();
}

}  // namespace engine
