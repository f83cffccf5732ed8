/*
 * Vibrate asks hasDevice first, which rescans if the set of joysticks seems to have changed. Scan
 * keeps the first device that can rumble: either controller_ alone, or joystick_ and haptic_
 * together.
 */
#include "platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

SdlHaptics::SdlHaptics() { initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0; }

SdlHaptics::~SdlHaptics() {
  // Devices are closed before the subsystems they belong to are shut down.
  Release();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::Release() {
  // The haptic device was opened from the joystick, so it goes first.
  if (haptic_) SDL_HapticClose(haptic_);
  if (joystick_) SDL_JoystickClose(joystick_);
  if (controller_) SDL_GameControllerClose(controller_);
  haptic_ = nullptr;
  joystick_ = nullptr;
  controller_ = nullptr;
}

void SdlHaptics::Scan() {
  Release();
  // hasDevice compares against this count; it starts at -1, so the first call scans.
  scannedJoysticks_ = SDL_NumJoysticks();
  for (int i = 0; i < scannedJoysticks_; ++i) {
    if (SDL_IsGameController(i)) {
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c && SDL_GameControllerHasRumble(c)) {
        controller_ = c;
        return;
      }
      // A gamepad without controller rumble still gets a try through the haptic interface below.
      if (c) SDL_GameControllerClose(c);
    }
    SDL_Joystick* j = SDL_JoystickOpen(i);
    if (!j) continue;
    if (SDL_JoystickIsHaptic(j) == SDL_TRUE) {
      SDL_Haptic* h = SDL_HapticOpenFromJoystick(j);
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        joystick_ = j;
        haptic_ = h;
        return;
      }
      if (h) SDL_HapticClose(h);
    }
    SDL_JoystickClose(j);
  }
}

bool SdlHaptics::hasDevice() {
  if (!initialised_) return false;
  // One pad swapped for another leaves the count the same, so attachment is checked as well.
  const bool lost = (controller_ && !SDL_GameControllerGetAttached(controller_)) ||
                    (joystick_ && !SDL_JoystickGetAttached(joystick_));
  if (lost || SDL_NumJoysticks() != scannedJoysticks_) Scan();
  return controller_ || haptic_;
}

void SdlHaptics::Vibrate(int64_t milliseconds, float strength) {
  if (milliseconds <= 0 || !hasDevice()) return;
  // Limited while still 64 bits wide, so that a huge request cannot wrap in the cast.
  const Uint32 ms = static_cast<Uint32>(std::min(milliseconds, kLongestMilliseconds));
  const float s = std::clamp(strength, 0.0f, 1.0f);
  if (controller_) {
    // Both motors get the same level: a strength of 0.5 gives 32767.
    const Uint16 level = static_cast<Uint16>(s * 65535.0f);
    SDL_GameControllerRumble(controller_, level, level, ms);
  } else if (haptic_) {
    SDL_HapticRumblePlay(haptic_, s, ms);
  }
}

}  // namespace platform
