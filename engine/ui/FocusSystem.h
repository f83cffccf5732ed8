#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Rect.h"

namespace engine {

class Input;
class Selectable;
class UISystem;

// Keyboard and pad navigation of the UI, in the input phase after the pointer's dispatch.
// The candidates are the live, interactable, navigable widgets the pointer could press:
// those whose centre the UI's raycast finds them at, so a widget under a dialog's scrim
// is out of reach for the keys as it is for the pointer.
//
// Per frame:
//   any of them, nothing focused -> focus the screen's preferred candidate (else the
//                          first); a Submit then does not press it yet
//   Up/Down/Left/Right  -> focus the nearest candidate that way
//   Next/Previous       -> the next or previous one in reading order, wrapping
//   Submit              -> press the focused widget as a completed click would
//   the pointer pressed -> the ring hides until a navigation key is used again
// A focused widget that goes away (hidden, covered, switched off) loses the focus.
class FocusSystem : public SceneSystem {
public:
  explicit FocusSystem(Scene& scene);

  void OnFrameBegin() override;

  Selectable* focused() const;
  // The ring shows while the keys are in use; the renderer draws it around focusedRect().
  bool ringVisible() const { return ringVisible_ && focused(); }
  Rect focusedRect() const;

  // Live candidates in reading order (top to bottom, then left to right).
  std::vector<Selectable*> Candidates() const;
  void Focus(Selectable* selectable);

private:
  Selectable* Nearest(const std::vector<Selectable*>& candidates, glm::vec2 direction) const;

  Input& input_;
  UISystem& ui_;
  Ref<SceneObject> focused_;
  bool ringVisible_ = false;
};

}  // namespace engine
