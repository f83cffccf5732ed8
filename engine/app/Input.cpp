/*
 * Turns the events an InputSource feeds in at the start of a frame into state the game reads
 * during that frame. The pressed, released and back flags are cleared at the next frame, while the
 * held flag, the position and the axis values persist until something changes them. ScriptedInput
 * is one such source, replaying a list sorted by frame through the same feeding methods.
 */
#include "engine/app/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// The flags are cleared before polling; the other order would wipe the events just fed.
void Input::OnFrameBegin() {
  pointerDown_ = false;
  pointerUp_ = false;
  backDown_ = false;
  if (source_) source_->Poll(*this);
}

void Input::PressPointer(glm::vec2 position) {
  pointerPosition_ = position;
  // A press while already held moves the pointer but does not count as a new press.
  if (pointerHeld_) return;
  pointerHeld_ = true;
  pointerDown_ = true;
}

void Input::MovePointer(glm::vec2 position) { pointerPosition_ = position; }

void Input::ReleasePointer(glm::vec2 position) {
  pointerPosition_ = position;
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  pointerUp_ = true;
}

void Input::SetInBackground(bool background) {
  if (background == inBackground_) return;
  inBackground_ = background;
  scene_.BroadcastAppPause(background);
}

Input::Axis& Input::FindOrAddAxis(std::string_view name) {
  for (auto& a : axes_)
    if (a.name == name) return a;
  // Growing the vector can move the axes, so a returned reference holds only until the next new
  // name.
  axes_.push_back({std::string(name)});
  return axes_.back();
}

float Input::GetAxis(std::string_view name) const {
  for (const auto& a : axes_) {
    if (a.name != name) continue;
    // A tie goes to the virtual value; virtual 0.5 against device -0.8 reads -0.8.
    const float v = std::abs(a.virtualValue) >= std::abs(a.deviceValue) ? a.virtualValue : a.deviceValue;
    return std::clamp(v, -1.0f, 1.0f);
  }
  return 0;
}

void Input::SetVirtualAxis(std::string_view name, float value) { FindOrAddAxis(name).virtualValue = value; }
void Input::SetDeviceAxis(std::string_view name, float value) { FindOrAddAxis(name).deviceValue = value; }

Input& Input::Current() {
  Scene* scene = Scene::Current();
  assert(scene && "Input::Current() needs a running scene");
  return scene->System<Input>();
}

void ScriptedInput::Add(Event event) {
  // Only the unplayed part is searched, so an event added late for a past frame still plays at the
  // next Poll.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.frame,
                             [](int64_t f, const Event& e) { return f < e.frame; });
  events_.insert(at, std::move(event));
}

void ScriptedInput::Poll(Input& input) {
  while (next_ < events_.size() && events_[next_].frame <= time_.frameCount) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::PointerDown:
        input.PressPointer(e.position);
        break;
      case Kind::PointerMove:
        input.MovePointer(e.position);
        break;
      case Kind::PointerUp:
        input.ReleasePointer(e.position);
        break;
      case Kind::Back:
        input.PressBack();
        break;
      case Kind::Axis:
        input.SetDeviceAxis(e.axis, e.value);
        break;
      case Kind::Background:
        input.SetInBackground(true);
        break;
      case Kind::Foreground:
        input.SetInBackground(false);
        break;
    }
  }
}

}  // namespace engine
