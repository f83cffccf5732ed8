/*
 * Carries the page's events and gamepads into the engine's input once per frame. The callbacks
 * translate each event and append it to a queue through the user pointer, which is the WebInput
 * itself. Poll then replays the queue in order, samples the pads, and last derives the shield and
 * turning from what is held. The held keys, pad buttons and trigger value outlive the frame, which
 * is why hiding the page has to reset them.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/web/WebCanvas.h"

namespace platform {

namespace {

using Command = engine::Input::Command;
using Kind = WebInput::Event::Kind;

// An event lists unchanged touches too, so those are skipped. The first finger to start claims
// `pointerFinger`, and moves and lifts count only when their identifier matches; a cancelled touch
// ends the press like a lifted one.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto& in = *static_cast<WebInput*>(user);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 at(static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && in.pointerFinger < 0) {
      in.pointerFinger = t.identifier;
      in.Queue({Kind::PointerDown, at, {}});
    } else if (t.identifier == in.pointerFinger && type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      in.Queue({Kind::PointerMove, at, {}});
    } else if (t.identifier == in.pointerFinger &&
               (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)) {
      in.pointerFinger = -1;
      in.Queue({Kind::PointerUp, at, {}});
    }
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto& in = *static_cast<WebInput*>(user);
  const glm::vec2 at(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) in.Queue({Kind::PointerDown, at, {}});
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) in.Queue({Kind::PointerMove, at, {}});
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) in.Queue({Kind::PointerUp, at, {}});
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
  auto& in = *static_cast<WebInput*>(user);
  const std::string name = WebInput::KeyName(event->key);
  if (name.empty()) return EM_FALSE;  // the browser's own keys stay the browser's
  // Auto-repeat queues nothing, so holding a key is one press, yet the event is still consumed.
  if (!event->repeat || type == EMSCRIPTEN_EVENT_KEYUP)
    in.Queue({type == EMSCRIPTEN_EVENT_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, {}, name, event->shiftKey != 0});
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  static_cast<WebInput*>(user)->Queue({event->hidden ? Kind::Hidden : Kind::Shown, {}, {}});
  return EM_FALSE;
}

// Keys that move the focus or press it, as bound; Tab, Shift+Tab and Space always do.
bool NavigationKey(const engine::Input::Bindings& b, const WebInput::Event& e, Command& command) {
  // Bindings are searched first, so a menu binding of Tab or Space beats the fixed meaning below.
  for (const auto& m : b.menu())
    if (!m.binding.key.empty() && e.key == m.binding.key) return command = m.command, true;
  if (e.key == "Tab") return command = e.shift ? Command::Previous : Command::Next, true;
  if (e.key == "Space") return command = Command::Submit, true;
  return false;
}

bool PadNavigation(const engine::Input::Bindings& b, const std::string& button, Command& command) {
  for (const auto& m : b.menu())
    if (!m.binding.padButton.empty() && button == m.binding.padButton) return command = m.command, true;
  return false;
}

// The larger in magnitude of two axis values.
float Larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }
// Values inside the dead zone become 0 and the rest pass unscaled: 0.19 gives 0, 0.2 gives 0.2.
float Stick(double value) { return std::abs(value) < 0.2 ? 0.0f : static_cast<float>(value); }

// The standard mapping's buttons by the desktop's pad names.
constexpr struct {
  int index;
  const char* name;
} kPadButtons[] = {{0, "a"},     {1, "b"},       {2, "x"},       {3, "y"},       {9, "start"},
                   {12, "dpup"}, {13, "dpdown"}, {14, "dpleft"}, {15, "dpright"}};

}  // namespace

WebInput::WebInput(const WebCanvas& canvas) : canvas_(canvas) {
  const char* target = WebCanvas::kSelector;
  emscripten_set_touchstart_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(target, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(target, this, EM_TRUE, OnMouse);
  // Releases and keys are heard on the window, so letting go outside the canvas still ends a
  // press, and keys work without the canvas having the focus.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_sample_gamepad_data();
}

// The callbacks hold a raw pointer to this object, so they must go before it does. The call
// removes every listener set through Emscripten's HTML5 API, not only the ones set above.
WebInput::~WebInput() { emscripten_html5_remove_all_event_listeners(); }

std::string WebInput::KeyName(const std::string& key) {
  static const struct {
    const char* browser;
    const char* desktop;
  } kNames[] = {{" ", "Space"},          {"Enter", "Return"},    {"Escape", "Escape"},  {"Backspace", "Backspace"},
                {"Tab", "Tab"},          {"ArrowUp", "Up"},      {"ArrowDown", "Down"}, {"ArrowLeft", "Left"},
                {"ArrowRight", "Right"}, {"Shift", "Left Shift"}};
  for (const auto& n : kNames)
    if (key == n.browser) return n.desktop;
  // Upper case gives "p" and "P" one name, so a letter pressed with Shift and released without it
  // is still found. A letter such as "é" takes two bytes in UTF-8 and gets no name.
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  return {};
}

glm::vec2 WebInput::Pixels(glm::vec2 css) const {
  const glm::vec2 size(canvas_.drawableSize());
  const glm::vec2 scale = size / canvas_.cssSize();
  // With a buffer 1600 pixels high at scale 2.5, a CSS y of 0 becomes 1599 and 100 becomes 1349.
  return {css.x * scale.x, size.y - 1.0f - css.y * scale.y};  // the engine's y grows upwards
}

void WebInput::Poll(engine::Input& input) {
  input.screenSize = glm::vec2(canvas_.drawableSize());
  // `feeding_` was emptied last time, so the swap empties the queue and lets both vectors keep
  // their memory.
  feeding_.swap(queued_);
  for (const Event& e : feeding_) {
    switch (e.kind) {
      case Kind::PointerDown:
        // Touch and mouse share one pointer: a second press while it is down is dropped, and so
        // are mouse moves with no press.
        if (!input.GetPointer()) input.PressPointer(Pixels(e.css));
        break;
      case Kind::PointerMove:
        if (input.GetPointer()) input.MovePointer(Pixels(e.css));
        break;
      case Kind::PointerUp:
        if (input.GetPointer()) input.ReleasePointer(Pixels(e.css));
        break;
      case Kind::KeyDown:
      case Kind::KeyUp:
        Key(e, input);
        break;
      case Kind::Hidden:
      case Kind::Shown:
        Background(e.kind == Kind::Hidden, input);
        break;
    }
  }
  feeding_.clear();
  Pad(input);
  // Comes last because it reads the key and pad state that the steps above have just updated.
  UpdateCommands(input);
}

// The shield is held while any of its keys or buttons is; turning follows the held keys.
void WebInput::UpdateCommands(engine::Input& input) {
  const engine::Input::Bindings& b = input.bindings;
  const bool shield = KeyHeld(b.shield.key) || padHeld_.count(b.shield.padButton) > 0 || trigger_ >= kTriggerHeld;
  if (shield)
    input.PressCommand(Command::Shield);
  else
    input.ReleaseCommand(Command::Shield);
  // A and D turn too, unless the player gave one of them to another action of play.
  const bool left = KeyHeld(b.turnLeft.key) || (KeyHeld("A") && b.Spare("A"));
  const bool right = KeyHeld(b.turnRight.key) || (KeyHeld("D") && b.Spare("D"));
  // Right alone gives 1, left alone -1, and both together cancel to 0.
  input.SetTurn(static_cast<float>(right) - static_cast<float>(left));
}

// An action with no key bound has an empty name and never counts as held.
bool WebInput::KeyHeld(const std::string& name) const { return !name.empty() && keysHeld_.count(name) > 0; }

void WebInput::Key(const Event& e, engine::Input& input) {
  const engine::Input::Bindings& b = input.bindings;
  Command command = Command::Shield;
  const bool navigation = NavigationKey(b, e, command);
  if (e.kind == Kind::KeyUp) {
    keysHeld_.erase(e.key);
    if (navigation) input.ReleaseCommand(command);
    if (e.key == b.pause.key) input.ReleaseCommand(Command::Pause);
    return;
  }
  keysHeld_.insert(e.key);
  input.SetKeyPressed(e.key);
  if (e.key == "Escape" || e.key == b.back.key) input.PressBack();
  if (e.key == b.pause.key) input.PressCommand(Command::Pause);
  if (navigation) input.PressCommand(command);
}

// The Gamepad API is sampled, not evented: buttons pressed since the last frame are
// the frame's presses, as the desktop's pad events are.
void WebInput::Pad(engine::Input& input) {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  // The pads merge into one: a button counts as held if any pad holds it, and the stick or trigger
  // pushed further wins.
  std::set<std::string> held;
  float horizontal = 0, vertical = 0;
  double trigger = 0;
  const int pads = emscripten_get_num_gamepads();
  for (int i = 0; i < pads; ++i) {
    EmscriptenGamepadEvent pad;
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
    if (std::string(pad.mapping) != "standard") continue;
    for (const auto& button : kPadButtons)
      if (button.index < pad.numButtons && pad.digitalButton[button.index]) held.insert(button.name);
    if (pad.numButtons > 7) trigger = std::max({trigger, pad.analogButton[6], pad.analogButton[7]});
    if (pad.numAxes >= 2) {
      horizontal = Larger(horizontal, Stick(pad.axis[0]));
      vertical = Larger(vertical, -Stick(pad.axis[1]));  // the browser's stick y grows downwards
    }
  }
  // With nothing held, the second loop below releases whatever was down. A button still held when
  // the page returns then counts as a new press.
  if (hidden_) held.clear(), trigger = 0;
  const engine::Input::Bindings& b = input.bindings;
  Command command = Command::Shield;
  // With {b, x} held last frame and {a, b} now, a is pressed here, x is released by the next loop,
  // and b does nothing.
  for (const std::string& name : held) {
    if (padHeld_.count(name)) continue;
    input.SetPadButtonPressed(name);
    if (name == b.back.padButton) input.PressBack();
    if (name == b.pause.padButton) input.PressCommand(Command::Pause);
    if (PadNavigation(b, name, command)) input.PressCommand(command);
  }
  for (const std::string& name : padHeld_) {
    if (held.count(name)) continue;
    if (name == b.pause.padButton) input.ReleaseCommand(Command::Pause);
    if (PadNavigation(b, name, command)) input.ReleaseCommand(command);
  }
  // Swapped only after both loops, which need last frame's set.
  padHeld_.swap(held);
  trigger_ = static_cast<float>(trigger);
  input.SetDeviceAxis("Horizontal", horizontal);
  input.SetDeviceAxis("Vertical", vertical);
  input.SetDeviceAxis("Trigger", trigger_);  // a pad's trigger is news of the pad, as its buttons are
}

void WebInput::Background(bool hidden, engine::Input& input) {
  hidden_ = hidden;
  if (hidden) {
    // The release of a press that began before the page went away never comes.
    if (input.GetPointer()) input.ReleasePointer(input.pointerPosition());
    // Frees the pointer for the next finger. With the keys forgotten too, UpdateCommands drops a
    // shield or turn held by key later in the same Poll.
    pointerFinger = -1;
    keysHeld_.clear();
  }
  input.SetInBackground(hidden);
}

}  // namespace platform
