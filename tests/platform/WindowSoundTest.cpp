// The window's sound device opens beside its first frames, and its mixer comes in some
// frames later: the menu's music, which the boot may have started before then, plays in
// the window's mixer by the end. Here the boot has certainly ended first: it runs headless
// before the window opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/effects/SoundManager.h"
#include "platform/sdl/SdlMixer.h"
#include "platform/sdl/SdlRunner.h"
#include "tests/game/support/BootedGame.h"

namespace {

TEST(WindowSound, TheMusicTheBootStartedPlaysOnInTheWindowsMixer) {
  testing_support::BootedGame game;
  ASSERT_TRUE(game.Boot());
  const engine::AudioSource* music = game::SoundManager::Instance()->BGM;
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->isPlaying()) << "the boot starts the menu's music";
  platform::SdlRunner::Options options;
  options.window.width = 270;
  options.window.height = 480;
  options.fixedStep = true;
  options.maxFrames = 90;
  platform::SdlRunner runner(game.scene, options);
  std::string error;
  if (!runner.Open(error)) GTEST_SKIP() << "no window here (" << error << "); run under xvfb-run";
  int64_t cameInAt = -1;
  runner.onSoundOpened = [&] { cameInAt = game.scene.time.frameCount; };
  ASSERT_EQ(runner.Run(), 0);
  std::printf("the mixer came in after frame %lld\n", static_cast<long long>(cameInAt));

  auto* mixer = dynamic_cast<platform::SdlMixer*>(&game.scene.System<engine::AudioSystem>().mixer());
  ASSERT_NE(mixer, nullptr) << "the window's mixer is in by the end of the run";
  EXPECT_TRUE(mixer->IsPlaying(music->id())) << "the mixer came in after frame " << cameInAt;
}

}  // namespace
