#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Rect.h"

namespace engine {

class Input;
class Widget;
class UISystem;

// Keyboard and pad navigation of the UI, in the input phase after the pointer's dispatch.
// The candidates are the live, takesPresses, navigable widgets the pointer could press:
// those whose centre the UI's raycast finds them at, so a widget under a dialog's scrim
// is out of reach for the keys as it is for the pointer.
//
// The keys are in use while the player's last input was a key or a pad (Input::lastDevice).
// In the input phase, and again before drawing (a screen opened during the frame is drawn
// with its focus already settled):
//   the focused widget no longer a candidate -> nobody holds the focus
//   keys in use, nothing focused  -> the screen's preferred candidate (else the first)
//                                    takes the focus at once: the next key acts on it
// Then, in the input phase only:
//   a navigation key, keys not in use before it -> the ring shows where the focus is; the
//                          key does nothing else (the player could not see the focus)
//   Up/Down/Left/Right  -> focus the nearest candidate that way
//   Next/Previous       -> the next or previous one in reading order, wrapping
//   Submit              -> press the focused widget as a completed click would
//   the pointer pressed -> the ring hides until a key or a pad is used again
class FocusSystem : public SceneSystem {
public:
  explicit FocusSystem(Scene& scene);

  void OnFrameBegin() override;
  void OnBeforeRender() override;

  Widget* focused() const;
  // The ring shows while the keys are in use; the renderer draws it around focusedRect().
  bool ringVisible() const { return keysInUse() && focused(); }
  bool keysInUse() const;
  Rect focusedRect() const;

  // Live candidates in reading order (top to bottom, then left to right).
  std::vector<Widget*> Candidates() const;
  void Focus(Widget* selectable);

private:
  bool IsCandidate(const Widget& s) const;
  // Drops a focus that went away; with the keys in use, gives an unfocused screen its own.
  void Settle();
  void Gather(std::vector<Widget*>& found) const;
  Widget* Nearest(glm::vec2 direction) const;

  Input& input_;
  UISystem& ui_;
  Ref<SceneObject> focused_;
  bool keysWereInUse_ = false;       // at the end of the last input phase
  std::vector<Widget*> candidates_;  // kept between frames so that settling does not allocate
};

}  // namespace engine
