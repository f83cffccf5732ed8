#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/app/Input.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace platform {

class SdlWindow;

// Feeds SDL's events to the core's Input once a frame: mouse and the first finger as the
// primary pointer (pixels, y from the bottom), Escape and the Android back key as the
// back key, arrow keys and a gamepad's left stick or pad as the "Horizontal" and
// "Vertical" device axes, focus loss and minimising as going to the background. Closing
// the window asks the app to quit.
class SdlInput : public engine::InputSource {
public:
  static constexpr float kStickDeadZone = 0.2f;  // of full travel

  SdlInput(SdlWindow& window, engine::Application& app);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Poll(engine::Input& input) override;
  void Handle(const SDL_Event& event, engine::Input& input);

private:
  glm::vec2 MousePixels(int x, int y) const;
  glm::vec2 TouchPixels(float x, float y) const;
  void UpdateBackground(engine::Input& input);
  void UpdateAxes(engine::Input& input);

  SdlWindow& window_;
  engine::Application& app_;
  std::vector<SDL_GameController*> controllers_;
  glm::vec2 drawable_{0, 0};
  glm::vec2 pixelsPerWindowUnit_{1, 1};
  int64_t primaryFinger_ = -1;  // the finger that is the pointer, -1 when none
  bool hasFinger_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool suspended_ = false;  // a phone's app lifecycle
  bool controllersInitialised_ = false;
};

}  // namespace platform
