#pragma once
#include <cstdint>

#include "engine/sdk/Haptics.h"

typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Haptic SDL_Haptic;
typedef struct _SDL_Joystick SDL_Joystick;

namespace platform {

// Vibration through the rumble motors of a connected gamepad (SDL's game controller
// rumble, or SDL's haptic rumble for other joysticks). Without such a device a request
// does nothing, silently. Pads are looked for again when the number of joysticks changes.
class SdlHaptics : public engine::Haptics {
public:
  static constexpr int64_t kLongestMilliseconds = 5000;

  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Vibrate(int64_t milliseconds, float strength = 1.0f) override;
  bool hasDevice();  // looks again if the joysticks changed

private:
  void Release();
  void Scan();

  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  SDL_Haptic* haptic_ = nullptr;
  int scannedJoysticks_ = -1;
  bool initialised_ = false;
};

}  // namespace platform
