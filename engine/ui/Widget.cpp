/*
 * Turns a pointer's down and up into one Press() call, with held_ as the only memory between the
 * two, while the pressed look is worked out afresh from the UISystem's hovered object at each
 * query.
 */
#include "engine/ui/Widget.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Widget::OnFirstWake() {
  if (!tintTarget) tintTarget = Find<Image>();
}

void Widget::OnSleep() { held_ = false; }

bool Widget::IsOver(const SceneObject* hit) const {
  for (const SceneObject* o = hit; o; o = o->parent())
    if (o == &object()) return true;
  return false;
}

Widget::State Widget::state() const {
  if (!takesPresses) return State::Disabled;
  const auto* ui = scene().FindSystem<UISystem>();
  return held_ && ui && IsOver(ui->hovered()) ? State::Pressed : State::Normal;
}

Color32 Widget::stateColor() const {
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

void Widget::OnPressDown(const PointerEvent& /*event*/) { held_ = takesPresses; }

void Widget::OnPressUp(const PointerEvent& event) {
  const bool completed = held_ && takesPresses && IsOver(event.hit);
  // Cleared before Press() runs, so a handler that asks for the state or isHeld() already sees the
  // widget released.
  held_ = false;
  if (completed) Press();
}

}  // namespace engine
