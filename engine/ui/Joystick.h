#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class UiRect;
class SceneObject;

// The on-screen joystick that publishes the virtual axes "Horizontal" and "Vertical"
// (each -1..1) through Input::SetVirtualAxis. Arrow keys and a gamepad stick feed the same
// axes as Input's device values; Input::GetAxis reports the larger of the two.
//
// Dynamic style: the joystick's own UiRect is its touch area, which needs a
// raycast-target Image (it may be fully transparent). The background (a child) is hidden
// until a pointer goes down inside the area; it then appears centred on that point. While
// the pointer is dragged the knob (a child of the background) follows it: the axes are the
// pointer's offset from the background's centre divided by `radius`, clamped to the unit
// circle, and the knob sits at axes × radius. A drag further than `moveThreshold` radii
// pulls the background along behind the finger. On release the axes go to 0, the knob back
// to the centre and the background hides. Deactivation does the same and forgets a drag in
// progress; after activation the joystick waits for a new press.
class Joystick : public Component, public IPressDown, public IPressDrag, public IPressUp {
public:
  UiRect* background = nullptr;  // the first child when unset
  UiRect* knob = nullptr;        // the background's first child when unset
  float radius = 0.0f;           // canvas units of knob travel; 0: half the background's width
  float moveThreshold = 1.0f;    // radii; past it the background follows; 0: it stays put
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  glm::vec2 direction() const { return input_; }  // the published axes, length at most 1
  bool isHeld() const { return held_; }

  // Makes `area` a joystick of the standard shape: a transparent touch image, a round
  // background and a round knob.
  static Joystick* Build(SceneObject& area, float backgroundSize = 320.0f, float knobSize = 140.0f);

  void OnFirstWake() override;
  void OnWake() override { Reset(); }
  void OnSleep() override { Reset(); }
  void OnPressDown(const PointerEvent& event) override;
  void OnPressDrag(const PointerEvent& event) override;
  void OnPressUp(const PointerEvent& event) override;

private:
  float Radius() const;
  void Follow(glm::vec2 screenPoint);
  void Publish(glm::vec2 input);
  void Reset();

  glm::vec2 input_{0.0f};
  bool held_ = false;
};

}  // namespace engine
