/*
 * Checks that vibration requests reach the installed motor, or a counting null device when none is
 * set, and that the SDL motor ignores requests without a gamepad.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/sdk/Haptics.h"
#include "platform/sdl/SdlHaptics.h"

using namespace engine;

namespace {

TEST(Haptics, TheSceneVibratesThroughWhicheverMotorIsInstalled) {
  Scene scene;
  HapticsSystem& haptics = scene.System<HapticsSystem>();
  ASSERT_NE(haptics.null(), nullptr);
  haptics.Vibrate(50);
  haptics.Vibrate(0);  // nothing to do
  EXPECT_EQ(haptics.null()->requestCount, 1);
  EXPECT_EQ(haptics.null()->lastMilliseconds, 50);

  class Motor : public Haptics {
  public:
    // SetDevice takes ownership of the motor, so the sum is kept in a local of the test, where it
    // can be read directly.
    explicit Motor(int64_t& total) : total_(total) {}
    void Vibrate(int64_t ms, float) override { total_ += ms; }
    int64_t& total_;
  };
  int64_t total = 0;
  haptics.SetDevice(std::make_unique<Motor>(total));
  EXPECT_EQ(haptics.null(), nullptr);
  HapticsSystem::Current().Vibrate(30);
  EXPECT_EQ(total, 30);
  haptics.SetDevice(nullptr);
  ASSERT_NE(haptics.null(), nullptr);
}

TEST(SdlHaptics, WithoutAPadARequestDoesNothingSilently) {
  ASSERT_EQ(SDL_Init(0), 0);
  {
    // The inner scope destroys the motor before SDL_Quit shuts SDL down.
    platform::SdlHaptics haptics;
    if (haptics.hasDevice()) GTEST_SKIP() << "a gamepad with rumble is connected";
    haptics.Vibrate(50, 1.0f);
    haptics.Vibrate(-5, 2.0f);
    EXPECT_FALSE(haptics.hasDevice());
  }
  SDL_Quit();
}

}  // namespace
