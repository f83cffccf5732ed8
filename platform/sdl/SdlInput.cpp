/*
 * Turns SDL's events and gamepad readings into calls on engine::Input. Poll runs once a frame: it
 * refreshes the window sizes, drains the event queue through Handle, then derives the axes and
 * held commands from what the events left behind. Key and pad events do two things: they send
 * one-off presses at once, and they update the held keys, held buttons and trigger value that
 * UpdateCommands reads afterwards. Going to the background clears that held state, since the
 * matching releases may never arrive. Positions are converted from SDL's top-left origin to pixels
 * counted from the bottom.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/SdlWindow.h"

namespace platform {

namespace {

// Rescales what lies beyond the dead zone to the full 0..1, so the value grows from zero at the
// edge instead of jumping to 0.2. A raw 16384 is about 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375.
// The clamp is for -32768, which would otherwise come out slightly below -1.
float StickValue(Sint16 raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  const float magnitude = std::abs(v);
  if (magnitude < SdlInput::kStickDeadZone) return 0;
  return std::copysign((magnitude - SdlInput::kStickDeadZone) / (1.0f - SdlInput::kStickDeadZone), v);
}

// Compares by distance from zero but returns the signed value; on a tie the first argument wins.
float Larger(float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; }

constexpr float kTriggerHeld = 0.5f;             // of full travel
constexpr const char* TRIGGER_AXIS = "Trigger";  // the further pressed trigger, 0..1

using Command = engine::Input::Command;

// SDL_GetKeyFromName gives SDLK_UNKNOWN for a name it does not know, so without the last test a
// misspelt binding would match every key SDL cannot identify.
bool Bound(const std::string& name, SDL_Keycode key) {
  return !name.empty() && SDL_GetKeyFromName(name.c_str()) == key && key != SDLK_UNKNOWN;
}

// Keys that move the focus or press it, as bound; Tab, Shift+Tab, Space and the keypad's
// Enter always do.
bool NavigationKey(const engine::Input::Bindings& b, SDL_Keycode key, SDL_Keymod mods, Command& command) {
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  if (enter && (mods & KMOD_ALT)) return false;  // Alt+Enter is the full-screen switch
  // Bound keys are tried before the fixed ones, so a menu binding on Tab or Space replaces its
  // usual command. The main Enter key has no fixed meaning below and submits only through a
  // binding.
  for (const auto& m : b.menu())
    if (Bound(m.binding.key, key)) return command = m.command, true;
  if (key == SDLK_TAB) return command = (mods & KMOD_SHIFT) ? Command::Previous : Command::Next, true;
  if (key == SDLK_SPACE || key == SDLK_KP_ENTER) return command = Command::Submit, true;
  return false;
}

// Unlike the keyboard, a pad has no fixed fallback: a button that is not bound gives false and
// leaves `command` as it was.
bool PadNavigation(const engine::Input::Bindings& b, const std::string& button, Command& command) {
  for (const auto& m : b.menu())
    if (!m.binding.padButton.empty() && button == m.binding.padButton) return command = m.command, true;
  return false;
}

}  // namespace

SdlInput::SdlInput(SdlWindow& window, engine::Application& app) : window_(window), app_(app) {
  // Without gamepad support the keyboard and pointer still work.
  controllersInitialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Pads are closed while their subsystem is still up. The quit balances the constructor's init and
// is skipped if that failed.
SdlInput::~SdlInput() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (controllersInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Poll(engine::Input& input) {
  const glm::ivec2 drawable = window_.drawableSize();
  const glm::ivec2 windowSize = window_.windowSize();
  drawable_ = glm::vec2(drawable);
  // A window without a size keeps the last ratio, which avoids dividing by zero. On a high-density
  // screen a 1280 wide window with 2560 pixels gives 2.
  if (windowSize.x > 0 && windowSize.y > 0) pixelsPerWindowUnit_ = drawable_ / glm::vec2(windowSize);
  input.screenSize = drawable_;

  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, input);
  // These two come after the queue is drained, so they see the state the frame's last event left.
  UpdateAxes(input);
  UpdateCommands(input);
}

// The name is looked up on each call, so a changed binding takes effect at once. An unknown name
// never counts as held.
bool SdlInput::KeyHeld(const std::string& name) const {
  if (name.empty()) return false;
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key != SDLK_UNKNOWN && keysHeld_.count(key) > 0;
}

void SdlInput::KeyDown(const SDL_Event& event, engine::Input& input) {
  const SDL_Keycode key = event.key.keysym.sym;
  const auto mods = static_cast<SDL_Keymod>(event.key.keysym.mod);
  // Auto-repeat would otherwise switch full screen back and forth while F11 is held.
  if (event.key.repeat) return;
  keysHeld_.insert(key);
  if (const char* name = SDL_GetKeyName(key); name && *name) input.SetKeyPressed(name);
  const engine::Input::Bindings& b = input.bindings;
  // These checks are independent of one another: a key bound to both back and pause does both.
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK || Bound(b.back.key, key)) input.PressBack();
  if (Bound(b.pause.key, key)) input.PressCommand(Command::Pause);
  if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT)))
    app_.SetFullscreen(!app_.fullscreen());
  if (key == SDLK_F12) app_.RequestScreenshot();
  // Only a starting value; NavigationKey sets the real command whenever it returns true.
  Command command = Command::Shield;
  if (NavigationKey(b, key, mods, command)) input.PressCommand(command);
}

void SdlInput::KeyUp(const SDL_Event& event, engine::Input& input) {
  const SDL_Keycode key = event.key.keysym.sym;
  keysHeld_.erase(key);
  Command command = Command::Shield;
  // Alt is masked out because NavigationKey refuses Enter with Alt. If Alt went down after Enter,
  // the release would be refused too and the command would stay pressed.
  if (NavigationKey(input.bindings, key, static_cast<SDL_Keymod>(event.key.keysym.mod & ~KMOD_ALT), command))
    input.ReleaseCommand(command);
  if (Bound(input.bindings.pause.key, key)) input.ReleaseCommand(Command::Pause);
}

void SdlInput::PadButton(const SDL_Event& event, engine::Input& input, bool down) {
  const char* raw = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
  if (!raw) return;
  const std::string button = raw;
  const engine::Input::Bindings& b = input.bindings;
  Command command = Command::Shield;
  const bool navigation = PadNavigation(b, button, command);
  if (down) {
    padHeld_.insert(button);
    input.SetPadButtonPressed(button);
    // SDL's button names are not empty, so an unbound (empty) name matches nothing here.
    if (button == b.back.padButton) input.PressBack();
    if (button == b.pause.padButton) input.PressCommand(Command::Pause);
    if (navigation) input.PressCommand(command);
  } else {
    padHeld_.erase(button);
    if (button == b.pause.padButton) input.ReleaseCommand(Command::Pause);
    if (navigation) input.ReleaseCommand(command);
  }
}

// The shield is held while any of its keys or buttons is; turning follows the held keys.
void SdlInput::UpdateCommands(engine::Input& input) {
  const engine::Input::Bindings& b = input.bindings;
  input.SetDeviceAxis(TRIGGER_AXIS, trigger_);  // a pad's trigger is news of the pad, as its buttons are
  // The trigger counts from half travel: a raw 16384 holds the shield, 16383 does not. Since all
  // sources are joined, letting go of one while another is held keeps the shield up.
  const bool shield = KeyHeld(b.shield.key) || padHeld_.count(b.shield.padButton) > 0 || trigger_ >= kTriggerHeld;
  if (shield)
    input.PressCommand(Command::Shield);
  else
    input.ReleaseCommand(Command::Shield);
  // A and D turn too, unless the player gave one of them to another action of play.
  const bool left = KeyHeld(b.turnLeft.key) || (keysHeld_.count(SDLK_a) && b.Spare("A"));
  const bool right = KeyHeld(b.turnRight.key) || (keysHeld_.count(SDLK_d) && b.Spare("D"));
  // Right alone gives 1, left alone -1, and both together cancel to 0.
  input.SetTurn(static_cast<float>(right) - static_cast<float>(left));
}

// The extra 1 is there because y is a pixel index: in a 720 high window at ratio 1, y = 0 becomes
// 719 and y = 719 becomes 0.
glm::vec2 SdlInput::MousePixels(int x, int y) const {
  return {static_cast<float>(x) * pixelsPerWindowUnit_.x,
          drawable_.y - 1.0f - static_cast<float>(y) * pixelsPerWindowUnit_.y};
}

// SDL gives finger positions as fractions of the window, so they scale by the drawable size
// directly: y = 0.25 on a 1000 pixel high screen becomes 750.
glm::vec2 SdlInput::TouchPixels(float x, float y) const { return {x * drawable_.x, (1.0f - y) * drawable_.y}; }

void SdlInput::Handle(const SDL_Event& event, engine::Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      app_.Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          app_.Quit();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        // Hiding affects windowHidden() only; UpdateBackground does not look at this flag.
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          hidden_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // Refreshed at once rather than at the next Poll, so later events in the same queue are
          // flipped against the new height.
          const glm::ivec2 drawable = window_.drawableSize();
          drawable_ = glm::vec2(drawable);
          input.screenSize = drawable_;
          break;
        }
        default:
          break;
      }
      UpdateBackground(input);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      suspended_ = true;
      UpdateBackground(input);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      suspended_ = false;
      UpdateBackground(input);
      break;
    // Touches arrive as finger events; SDL's mouse copies of them are skipped.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        input.CentreAim();  // the on-screen stick steers now, not the keys' last aim
        input.PressPointer(MousePixels(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.ReleasePointer(MousePixels(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        // At least 1, because 0 means the mouse has never moved.
        lastMouseMove_ = std::max<uint64_t>(SDL_GetTicks64(), 1);
        input.MovePointer(MousePixels(event.motion.x, event.motion.y));
      }
      break;
    case SDL_FINGERDOWN:
      // Further fingers are ignored while one is the pointer. When that one lifts, a finger still
      // resting on the screen does not take over; only a new touch does.
      if (!hasFinger_) {
        hasFinger_ = true;
        primaryFinger_ = event.tfinger.fingerId;
        input.CentreAim();
        input.PressPointer(TouchPixels(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (hasFinger_ && event.tfinger.fingerId == primaryFinger_)
        input.MovePointer(TouchPixels(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (hasFinger_ && event.tfinger.fingerId == primaryFinger_) {
        hasFinger_ = false;
        input.ReleasePointer(TouchPixels(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_KEYDOWN:
      KeyDown(event, input);
      if (!event.key.repeat && event.key.keysym.sym == SDLK_F9 && onReportKey) onReportKey();
      break;
    case SDL_KEYUP:
      KeyUp(event, input);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(event, input, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // All pads are read again, so releasing one trigger does not hide another still held: with
        // left at 32767, a right trigger event of 0 still gives 1. The event's own value is
        // included too, which lets an event without a real pad behind it count.
        float furthest = 0;
        for (SDL_GameController* c : controllers_)
          for (auto axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            furthest = std::max(furthest, static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f);
        trigger_ = std::max(furthest, static_cast<float>(event.caxis.value) / 32767.0f);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, while in the removal event below it is an instance id.
      // Opening a pad that is already open returns the same pointer with one more reference.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end())
          controllers_.push_back(c);
        else
          SDL_GameControllerClose(c);  // already open: drop the extra reference
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // This lookup adds no reference, so the single close drops the one kept since the pad was
      // added.
      if (SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
        auto it = std::find(controllers_.begin(), controllers_.end(), c);
        if (it != controllers_.end()) {
          controllers_.erase(it);
          SDL_GameControllerClose(c);
        }
      }
      break;
    default:
      break;
  }
}

void SdlInput::UpdateBackground(engine::Input& input) {
  const bool background = !focused_ || minimised_ || suspended_;
  // A press that began before the window lost the pointer would never see its release.
  if (background && input.GetPointer()) input.ReleasePointer(input.pointerPosition());
  if (background) {
    // The rest of this finger's motion is ignored until a new touch begins. With the held state
    // emptied as well, the next UpdateCommands releases the shield and stops the turning.
    hasFinger_ = false;
    keysHeld_.clear();  // their releases go to another window
    padHeld_.clear();
    trigger_ = 0;
  }
  input.SetInBackground(background);
}

// Reads the pads directly instead of following events, and keeps the strongest deflection over all
// of them. A pressed D-pad direction counts as full travel, so it wins over a half-tilted stick.
void SdlInput::UpdateAxes(engine::Input& input) {
  float horizontal = 0, vertical = 0;  // keys turn the key aim instead (UpdateCommands)
  for (SDL_GameController* c : controllers_) {
    const float padX = static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                       static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    const float padY = static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                       static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    // SDL's stick y grows downwards; ours grows upwards.
    horizontal = Larger(Larger(horizontal, padX), StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)));
    vertical = Larger(Larger(vertical, padY), -StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)));
  }
  // Sent every frame even when zero, so an axis returns to rest once the stick is let go or the
  // last pad is gone.
  input.SetDeviceAxis("Horizontal", horizontal);
  input.SetDeviceAxis("Vertical", vertical);
}

}  // namespace platform
