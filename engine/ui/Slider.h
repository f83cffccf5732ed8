#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

class UiRect;

// A bar showing a value within [minValue, maxValue]. A value outside the range is clamped
// to it, so a slider from 0 to 1 given 22.5 shows 1 and one given -3 shows 0; a NaN is
// ignored. onChange runs with the new value only when the clamped value changes. A
// range changed later re-clamps what value() reports.
//
// A slider whose object catches the pointer (a raycast-target image on it or a child) is
// also a control, when takesPresses:
//   pointer down on it      -> the value jumps to the point under the pointer
//   dragged (held)          -> the value follows the pointer, wherever it goes
//   focused, arrow along it -> the value steps by keyStep of the range (the arrow across
//                              it still moves the focus)
// Positions map onto the slider's own rectangle along its direction. A display bar that
// catches nothing (the battery, the loading bar) takes neither the pointer nor the focus.
class Slider : public Widget, public IPressDrag {
public:
  using Direction = Image::FillDirection;

  float minValue = 0.0f;
  float maxValue = 1.0f;
  Direction direction = Direction::LeftToRight;
  float keyStep = 0.1f;  // of the range, per arrow press
  UIEvent<float> onChange;
  Image* fillImage = nullptr;    // gets fillFraction = valueFraction() and the direction
  UiRect* handleRect = nullptr;  // anchored at valueFraction() along the direction

  float value() const;
  float valueFraction() const;  // 0..1 over the range; 0 for an empty range
  void SetValue(float value);
  void SetValueQuietly(float value);

  void OnFirstWake() override;
  void AfterUpdate() override { UpdateVisuals(); }  // follows range edits made in the frame
  void OnPressDown(const PointerEvent& event) override;
  void OnPressDrag(const PointerEvent& event) override;
  bool Move(glm::vec2 direction) override;

protected:
  void Press() override {}  // Enter on a focused slider changes nothing

private:
  float Clamp(float v) const;
  void UpdateVisuals();
  bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void SetFromPointer(glm::vec2 screenPoint);

  float value_ = 0.0f;
};

}  // namespace engine
