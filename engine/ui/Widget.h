#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Image;

// The press behaviour shared by buttons and toggles, decided here and only read by the
// renderer (state(), stateColor()). A press counts when the pointer goes down on the widget
// and comes up over it again. "Over it" means the topmost raycast target under the pointer
// is the widget's object or one of its children.
//
//   frame event                  takesPresses  held after  state         Press()
//   down over it                 yes           yes         Pressed       -
//   down over it                 no            no          Disabled      -
//   held, pointer over it        yes           yes         Pressed       -
//   held, pointer moved off      yes           yes         Normal        -
//   up over it, was held         yes           no          Normal        runs
//   up over it, was held         no (since)    no          Disabled      -
//   up off it, was held          yes           no          Normal        -
//   deactivated while held       -             no          -             -
class Widget : public Component, public IPressDown, public IPressUp {
public:
  enum class State { Normal, Pressed, Disabled };

  bool takesPresses = true;
  bool navigable = true;                    // reachable by the keys' focus (see FocusSystem)
  bool preferredFocus = false;              // where the keys' focus starts on its screen
  Image* tintTarget = nullptr;              // tinted by state; the object's own Image when unset
  Color32 normalColor{255, 255, 255, 255};  // multipliers of tintTarget's colour
  Color32 pressedColor{200, 200, 200, 255};
  Color32 disabledColor{200, 200, 200, 128};

  State state() const;
  Color32 stateColor() const;  // the renderer multiplies tintTarget's colour by this
  bool isHeld() const { return held_; }

  // The keys' press: the same as a completed click, on an takesPresses widget only.
  void Submit() {
    if (takesPresses) Press();
  }
  // An arrow key while focused (x right, y up): true when the widget took it for itself,
  // as a slider does for its value; false lets the focus move on.
  virtual bool Move(glm::vec2 /*direction*/) { return false; }

  void OnFirstWake() override;
  void OnSleep() override;
  void OnPressDown(const PointerEvent& event) override;
  void OnPressUp(const PointerEvent& event) override;

protected:
  virtual void Press() = 0;  // a completed press on an takesPresses widget

private:
  bool IsOver(const SceneObject* hit) const;

  bool held_ = false;
};

}  // namespace engine
