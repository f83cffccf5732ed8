#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace platform {

class SdlWindow;

// Feeds SDL's events to the core's Input once a frame: mouse and the first finger as the
// primary pointer (pixels, y from the bottom), Escape, the Android back key and the bound
// back key or pad button as the back key, a gamepad's left stick or pad as the
// "Horizontal" and "Vertical" device axes, focus loss and minimising as going to the
// background. Closing the window asks the app to quit.
//
// Keys and pad buttons as commands, through Input's bindings:
//   Shield    held while the bound key, the bound pad button or a trigger is held
//   Pause     the bound key or pad button
//   Submit    Enter or Space; the pad's A
//   Up...     the arrow keys; the pad's D-pad.  Next/Previous: Tab / Shift+Tab
//   turning   Left/Right arrows and A/D turn the key aim (see Input::SetTurn)
//   window    F11 or Alt+Enter switch full screen; F12 asks for a screenshot
// Key states are kept from the events themselves, so events pushed by a test count too.
class SdlInput : public engine::InputSource {
public:
  static constexpr float kStickDeadZone = 0.2f;  // of full travel

  SdlInput(SdlWindow& window, engine::Application& app);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Poll(engine::Input& input) override;
  // Minimised, hidden or put away by the phone: nothing of the window can be seen.
  bool windowHidden() const { return minimised_ || hidden_ || suspended_; }
  // When the mouse last moved (SDL's milliseconds), 0 before it ever did.
  uint64_t lastMouseMove() const { return lastMouseMove_; }
  std::function<void()> onReportKey;  // F9: write a bug report
  void Handle(const SDL_Event& event, engine::Input& input);

private:
  glm::vec2 MousePixels(int x, int y) const;
  glm::vec2 TouchPixels(float x, float y) const;
  void UpdateBackground(engine::Input& input);
  void UpdateAxes(engine::Input& input);
  void KeyDown(const SDL_Event& event, engine::Input& input);
  void KeyUp(const SDL_Event& event, engine::Input& input);
  void PadButton(const SDL_Event& event, engine::Input& input, bool down);
  void UpdateCommands(engine::Input& input);
  bool KeyHeld(const std::string& name) const;

  SdlWindow& window_;
  engine::Application& app_;
  std::vector<SDL_GameController*> controllers_;
  std::set<int32_t> keysHeld_;     // SDL keycodes
  std::set<std::string> padHeld_;  // SDL's names of pad buttons
  float trigger_ = 0;              // the further pressed trigger of any pad, 0..1
  glm::vec2 drawable_{0, 0};
  glm::vec2 pixelsPerWindowUnit_{1, 1};
  int64_t primaryFinger_ = -1;  // the finger that is the pointer, -1 when none
  bool hasFinger_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool hidden_ = false;
  uint64_t lastMouseMove_ = 0;
  bool suspended_ = false;  // a phone's app lifecycle
  bool controllersInitialised_ = false;
};

}  // namespace platform
