#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Image;
class UiRect;
}  // namespace engine

namespace game {

// A floating touch joystick: the knob area appears where a finger goes down inside the
// widget's rectangle, the stick follows the finger within a circle, and both go away on
// release. The direction is kept as an input vector of length at most 1, read-only.
//
// Scene structure: the widget's own rectangle is the touch area (it needs a raycast
// image); its first child carries the knob area's image, centred pivot; that child's
// first child carries the stick's image, anchored at the knob area's centre.
class VirtualJoystick : public engine::Component,
                        public engine::IPressDown,
                        public engine::IPressDrag,
                        public engine::IPressUp {
public:
  engine::Image* knobArea = nullptr;   // taken from the first child before the first frame
  engine::Image* knobStick = nullptr;  // taken from the knob area's first child

  glm::vec2 inputVector() const { return inputVector_; }

  void OnFirstWake() override;
  void OnPressDown(const engine::PointerEvent& event) override;
  void OnPressDrag(const engine::PointerEvent& event) override;
  void OnPressUp(const engine::PointerEvent& event) override;

  void SetKnobOn(const engine::PointerEvent& event);
  void SetKnobOff();

private:
  engine::UiRect* KnobRect() const;
  engine::UiRect* StickRect() const;

  glm::vec2 inputVector_{0.0f};
  engine::UiRect* rectT = nullptr;
};

}  // namespace game
