/*
 * Turns fed events into per-frame state the game can query. OnFrameBegin clears the one-frame
 * edges, lets the source feed presses, axes and names, and then turns the key aim, so edges fed
 * during Poll last until the next frame begins. A feeding call that reports to the listener does
 * so before it stores the new value, and several also update which device was used last.
 * ScriptedInput is one such source: it keeps its waiting events sorted by frame, and Poll hands
 * the due ones to Feed.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace engine {

void Input::OnFrameBegin() {
  pointerDown_ = false;
  pointerUp_ = false;
  backDown_ = false;
  for (CommandState& c : commands_) c.down = c.up = false;
  keyPressed_.clear();
  padButtonPressed_.clear();
  if (listener_) listener_->BeforePoll(*this);
  polling_ = true;
  if (source_) source_->Poll(*this);
  polling_ = false;
  if (listener_) listener_->AfterPoll(*this);
  StepAim();
}

void Input::PressCommand(Command c) {
  CommandState& s = commands_[Index(c)];
  if (s.held) return;
  if (listener_) listener_->OnCommand(c, true);
  s.held = s.down = true;
  // A command does not say whether a key or a pad gave it, so only the pointer gives way; a pad in
  // use stays the last device.
  if (device_ == Device::Pointer) device_ = Device::Keys;
}

void Input::ReleaseCommand(Command c) {
  CommandState& s = commands_[Index(c)];
  if (!s.held) return;
  if (listener_) listener_->OnCommand(c, false);
  s.held = false;
  s.up = true;
}

namespace {
// Indexed by the value of Command, so the order must follow the enum; the assertion below checks
// only the count.
constexpr std::string_view COMMAND_NAMES[] = {"shield", "pause", "submit", "up",      "down",
                                              "left",   "right", "next",   "previous"};
static_assert(std::size(COMMAND_NAMES) == static_cast<size_t>(Input::Command::Count));
}  // namespace

std::string_view Input::CommandName(Command c) { return COMMAND_NAMES[Index(c)]; }

bool Input::CommandFromName(std::string_view name, Command& out) {
  for (size_t i = 0; i < std::size(COMMAND_NAMES); ++i)
    if (COMMAND_NAMES[i] == name) {
      out = static_cast<Command>(i);
      return true;
    }
  return false;
}

void Input::SetTurn(float direction) {
  if (listener_ && direction != turn_) listener_->OnTurn(direction);
  // Letting go (0) or holding the same direction does not claim the device, so a pointer press
  // made meanwhile still counts as the latest.
  if (direction != 0 && direction != turn_) device_ = Device::Keys;
  turn_ = direction;
}

void Input::SetKeyPressed(std::string name) {
  if (listener_) listener_->OnKeyName(name);
  if (!name.empty()) device_ = Device::Keys;
  keyPressed_ = std::move(name);
}

void Input::SetPadButtonPressed(std::string name) {
  if (listener_) listener_->OnPadButtonName(name);
  if (!name.empty()) device_ = Device::Pad;
  padButtonPressed_ = std::move(name);
}

bool Input::AnyNavigationDown() const {
  for (Command c :
       {Command::Up, Command::Down, Command::Left, Command::Right, Command::Next, Command::Previous, Command::Submit})
    if (GetCommandDown(c)) return true;
  return false;
}

void Input::CentreAim() {
  // Reported only while the source is polling. Both key axes then drop to 0, so GetAxis falls back
  // to the stick values until the next turn.
  if (listener_ && polling_) listener_->OnCentreAim();
  aimAngle_ = 0;
  FindOrAddAxis("Horizontal").keyValue = 0;
  FindOrAddAxis("Vertical").keyValue = 0;
}

void Input::StepAim() {
  if (turn_ == 0) return;
  const float turn = std::clamp(turn_, -1.0f, 1.0f);
  // The angle is 0 straight ahead and positive to the right: a full turn for 0.1 s adds 0.24,
  // giving Horizontal about 0.24 and Vertical about 0.97. The bound stays below a quarter circle
  // (about 1.57), so Vertical stays positive.
  aimAngle_ = std::clamp(aimAngle_ + turn * AIM_TURN_RATE * scene_.time.deltaTime, -AIM_MAX, AIM_MAX);
  FindOrAddAxis("Horizontal").keyValue = std::sin(aimAngle_);
  FindOrAddAxis("Vertical").keyValue = std::cos(aimAngle_);
}

bool Input::Bindings::Spare(std::string_view key) const {
  for (const Binding* other : {&shield, &pause, &back, &turnLeft, &turnRight})
    if (other->key == key) return false;
  return true;
}

void Input::PressPointer(glm::vec2 position) {
  if (listener_) listener_->OnPressDown(position);
  device_ = Device::Pointer;
  pointerPosition_ = position;
  // Unlike a repeated command, a repeated press still reaches the listener and moves the pointer,
  // but it gives no second down edge.
  if (pointerHeld_) return;
  pointerHeld_ = true;
  pointerDown_ = true;
}

void Input::MovePointer(glm::vec2 position) {
  if (listener_) listener_->OnPointerMove(position);
  pointerPosition_ = position;
}

void Input::ReleasePointer(glm::vec2 position) {
  if (listener_) listener_->OnPressUp(position);
  pointerPosition_ = position;
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  pointerUp_ = true;
}

void Input::PressBack() {
  if (listener_) listener_->OnBack();
  backDown_ = true;
}

void Input::SetInBackground(bool background) {
  if (background == inBackground_) return;
  if (listener_) listener_->OnBackground(background);
  inBackground_ = background;
  // Only the scene's own input speaks for the app; a stand-in (one that swallows a
  // window's events during a replay) must not pause the game.
  if (scene_.FindSystem<Input>() == this) scene_.BroadcastAppPause(background);
}

// The reference is good only until another axis is added, as the vector may then move its
// elements.
Input::Axis& Input::FindOrAddAxis(std::string_view name) {
  for (auto& a : axes_)
    if (a.name == name) return a;
  axes_.push_back({std::string(name)});
  return axes_.back();
}

float Input::GetAxis(std::string_view name) const {
  for (const auto& a : axes_) {
    if (a.name != name) continue;
    // Magnitudes are compared but the sign is kept: virtual 0.5, device -0.8 and key 0.8 read as
    // -0.8, because the key value must be strictly larger to win.
    float v = std::abs(a.virtualValue) >= std::abs(a.deviceValue) ? a.virtualValue : a.deviceValue;
    if (std::abs(a.keyValue) > std::abs(v)) v = a.keyValue;
    return std::clamp(v, -1.0f, 1.0f);
  }
  return 0;
}

void Input::SetVirtualAxis(std::string_view name, float value) { FindOrAddAxis(name).virtualValue = value; }
void Input::SetDeviceAxis(std::string_view name, float value) {
  Axis& axis = FindOrAddAxis(name);
  // Sources set their axes every frame; only a change is news.
  if (listener_ && axis.deviceValue != value) listener_->OnDeviceAxis(name, value);
  if (value != 0 && axis.deviceValue != value) device_ = Device::Pad;
  axis.deviceValue = value;
}

Input& Input::Current() {
  Scene* scene = Scene::Current();
  assert(scene && "Input::Current() needs a running scene");
  return scene->System<Input>();
}

void ScriptedInput::Add(Event event) {
  // Searches only the events not yet played, so next_ stays valid, and puts a new event after
  // those of its own frame. With frames 3, 5, 5 waiting, a 4 goes before the first 5 and another 5
  // goes last. An event for a past frame plays at the next Poll.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.frame,
                             [](int64_t f, const Event& e) { return f < e.frame; });
  events_.insert(at, std::move(event));
}

void ScriptedInput::Poll(Input& input) {
  while (next_ < events_.size() && events_[next_].frame <= time_.frameCount) {
    const Event& e = events_[next_++];
    Feed(input, e.kind, e.position, e.axis, e.value, e.command);
  }
}

void ScriptedInput::Feed(Input& input, Kind kind, glm::vec2 position, std::string_view axis, float value,
                         Input::Command command) {
  switch (kind) {
    case Kind::PointerDown:
      input.PressPointer(position);
      break;
    case Kind::PointerMove:
      input.MovePointer(position);
      break;
    case Kind::PointerUp:
      input.ReleasePointer(position);
      break;
    case Kind::Back:
      input.PressBack();
      break;
    case Kind::Axis:
      input.SetDeviceAxis(axis, value);
      break;
    case Kind::Background:
      input.SetInBackground(true);
      break;
    case Kind::Foreground:
      input.SetInBackground(false);
      break;
    case Kind::CommandDown:
      input.PressCommand(command);
      break;
    case Kind::CommandUp:
      input.ReleaseCommand(command);
      break;
    case Kind::Turn:
      input.SetTurn(value);
      break;
    case Kind::CentreAim:
      input.CentreAim();
      break;
    case Kind::KeyName:
      // SetKeyPressed keeps the name, so the view is copied into a string of its own.
      input.SetKeyPressed(std::string(axis));
      break;
    case Kind::PadButtonName:
      input.SetPadButtonPressed(std::string(axis));
      break;
  }
}

}  // namespace engine
