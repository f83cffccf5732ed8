#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A bar showing a value within [minValue, maxValue]. The game only sets it; it does not
// take the pointer. A value outside the range is clamped to it, so a slider from 0 to 1
// given 22.5 shows 1 and one given -3 shows 0; a NaN is ignored. onValueChanged runs with
// the new value only when the clamped value changes. A range changed later re-clamps what
// value() reports.
class Slider : public Component {
public:
  using Direction = Image::FillDirection;

  float minValue = 0.0f;
  float maxValue = 1.0f;
  Direction direction = Direction::LeftToRight;
  UIEvent<float> onValueChanged;
  Image* fillImage = nullptr;           // gets fillAmount = normalizedValue() and the direction
  RectTransform* handleRect = nullptr;  // anchored at normalizedValue() along the direction

  float value() const;
  float normalizedValue() const;  // 0..1 over the range; 0 for an empty range
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void Awake() override { UpdateVisuals(); }
  void LateUpdate() override { UpdateVisuals(); }  // follows range edits made in the frame

private:
  float Clamp(float v) const;
  void UpdateVisuals();

  float value_ = 0.0f;
};

}  // namespace engine
