#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
  // A range given upside down still clamps instead of breaking std::clamp.
  return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::value() const { return Clamp(value_); }

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  if (span == 0.0f || !std::isfinite(span)) return 0.0f;
  return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  if (std::isnan(v)) return;
  const float before = value();
  SetValueWithoutNotify(v);
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetValueWithoutNotify(float v) {
  if (std::isnan(v)) return;
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (fillImage) {
    fillImage->fillAmount = n;
    fillImage->fillDirection = direction;
  }
  if (handleRect) {
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = reversed ? 1.0f - n : n;
  }
}

}  // namespace engine
