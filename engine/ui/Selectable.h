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
//   frame event                  interactable  held after  state         Press()
//   down over it                 yes           yes         Pressed       -
//   down over it                 no            no          Disabled      -
//   held, pointer over it        yes           yes         Pressed       -
//   held, pointer moved off      yes           yes         Normal        -
//   up over it, was held         yes           no          Normal        runs
//   up over it, was held         no (since)    no          Disabled      -
//   up off it, was held          yes           no          Normal        -
//   deactivated while held       -             no          -             -
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  bool navigable = true;                    // reachable by the keys' focus (see FocusSystem)
  bool preferredFocus = false;              // where the keys' focus starts on its screen
  Image* targetGraphic = nullptr;           // tinted by state; the object's own Image when unset
  Color32 normalColor{255, 255, 255, 255};  // multipliers of targetGraphic's colour
  Color32 pressedColor{200, 200, 200, 255};
  Color32 disabledColor{200, 200, 200, 128};

  State state() const;
  Color32 stateColor() const;  // the renderer multiplies targetGraphic's colour by this
  bool isHeld() const { return held_; }

  // The keys' press: the same as a completed click, on an interactable widget only.
  void Submit() {
    if (interactable) Press();
  }
  // An arrow key while focused (x right, y up): true when the widget took it for itself,
  // as a slider does for its value; false lets the focus move on.
  virtual bool Move(glm::vec2 /*direction*/) { return false; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

protected:
  virtual void Press() = 0;  // a completed press on an interactable widget

private:
  bool IsOver(const SceneObject* hit) const;

  bool held_ = false;
};

}  // namespace engine
