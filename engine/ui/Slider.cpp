/*
 * Keeps a clamped value and mirrors it in the fill and the handle. Pointer positions and arrow
 * steps both end in SetValue, which stores and redraws through SetValueQuietly before it tells the
 * listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

float Slider::Clamp(float v) const {
  // A range given upside down still clamps instead of breaking std::clamp.
  return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

// Clamped again on reading, since the range may have changed after value_ was stored.
float Slider::value() const { return Clamp(value_); }

float Slider::valueFraction() const {
  const float span = maxValue - minValue;
  if (span == 0.0f || !std::isfinite(span)) return 0.0f;
  return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  if (std::isnan(v)) return;
  const float before = value();
  SetValueQuietly(v);
  // Compares clamped values, so a 0 to 1 slider already at 1 stays silent when given 22.5.
  if (value() != before) onChange.Invoke(value());
}

void Slider::SetValueQuietly(float v) {
  if (std::isnan(v)) return;
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::OnFirstWake() {
  Widget::OnFirstWake();
  UpdateVisuals();
}

void Slider::OnPressDown(const PointerEvent& event) {
  Widget::OnPressDown(event);
  if (isHeld()) SetFromPointer(event.position);
}

void Slider::OnPressDrag(const PointerEvent& event) {
  if (isHeld() && takesPresses) SetFromPointer(event.position);
}

bool Slider::Move(glm::vec2 direction) {
  const float along = horizontal() ? direction.x : direction.y;
  if (!takesPresses || along == 0.0f) return false;
  // On a reversed slider the sign flips: with RightToLeft, the left arrow raises the value.
  const float sign = (along > 0) != reversed() ? 1.0f : -1.0f;
  SetValue(value() + sign * keyStep * (maxValue - minValue));
  // Also true at the end of the range, where nothing changes, so the focus stays here.
  return true;
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
  const auto* rect = Find<UiRect>();
  if (!rect) return;
  const Rect r = rect->screenRect();
  const int axis = horizontal() ? 0 : 1;
  const float length = r.max[axis] - r.min[axis];
  if (length <= 0.0f) return;
  float t = std::clamp((screenPoint[axis] - r.min[axis]) / length, 0.0f, 1.0f);
  if (reversed()) t = 1.0f - t;
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  const float n = valueFraction();
  if (fillImage) {
    fillImage->fillFraction = n;
    fillImage->fillDirection = direction;
  }
  if (handleRect) {
    const int axis = horizontal() ? 0 : 1;
    // Equal anchors pin the handle to one point: a fraction of 0.25 sits at 0.75 when reversed.
    handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = reversed() ? 1.0f - n : n;
  }
}

}  // namespace engine
