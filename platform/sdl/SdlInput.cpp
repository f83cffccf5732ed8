#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlWindow.h"

namespace platform {

namespace {

float StickValue(Sint16 raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  const float magnitude = std::abs(v);
  if (magnitude < SdlInput::kStickDeadZone) return 0;
  return std::copysign((magnitude - SdlInput::kStickDeadZone) / (1.0f - SdlInput::kStickDeadZone), v);
}

float Larger(float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; }

}  // namespace

SdlInput::SdlInput(SdlWindow& window, engine::Application& app) : window_(window), app_(app) {
  // Without gamepad support the keyboard and pointer still work.
  controllersInitialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInput::~SdlInput() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (controllersInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Poll(engine::Input& input) {
  const glm::ivec2 drawable = window_.drawableSize();
  const glm::ivec2 windowSize = window_.windowSize();
  drawable_ = glm::vec2(drawable);
  if (windowSize.x > 0 && windowSize.y > 0) pixelsPerWindowUnit_ = drawable_ / glm::vec2(windowSize);
  input.screenSize = drawable_;

  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, input);
  UpdateAxes(input);
}

glm::vec2 SdlInput::MousePixels(int x, int y) const {
  return {static_cast<float>(x) * pixelsPerWindowUnit_.x,
          drawable_.y - 1.0f - static_cast<float>(y) * pixelsPerWindowUnit_.y};
}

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
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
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
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.PressPointer(MousePixels(event.button.x, event.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.ReleasePointer(MousePixels(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) input.MovePointer(MousePixels(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN:
      if (!hasFinger_) {
        hasFinger_ = true;
        primaryFinger_ = event.tfinger.fingerId;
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
      if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
        input.PressBack();
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end())
          controllers_.push_back(c);
        else
          SDL_GameControllerClose(c);  // already open: drop the extra reference
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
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
  if (background) hasFinger_ = false;
  input.SetInBackground(background);
}

void SdlInput::UpdateAxes(engine::Input& input) {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  float horizontal = static_cast<float>(keys[SDL_SCANCODE_RIGHT]) - static_cast<float>(keys[SDL_SCANCODE_LEFT]);
  float vertical = static_cast<float>(keys[SDL_SCANCODE_UP]) - static_cast<float>(keys[SDL_SCANCODE_DOWN]);
  for (SDL_GameController* c : controllers_) {
    const float padX = static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                       static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    const float padY = static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                       static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    // SDL's stick y grows downwards; ours grows upwards.
    horizontal = Larger(Larger(horizontal, padX), StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)));
    vertical = Larger(Larger(vertical, padY), -StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)));
  }
  input.SetDeviceAxis("Horizontal", horizontal);
  input.SetDeviceAxis("Vertical", vertical);
}

}  // namespace platform
