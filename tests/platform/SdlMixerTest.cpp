// The SDL_mixer backend on SDL's dummy driver, which consumes sound in real time.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/sdl/SdlMixer.h"

using namespace engine;
using platform::SdlMixer;

namespace {

AudioClipPtr Tone(const char* name, float seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * AudioClip::kSampleRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
  return std::make_shared<const AudioClip>(name, std::move(samples));
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Lets the device play on, a frame at a time, until `done` or a generous deadline.
template <class Done>
bool PlayUntil(SdlMixer& mixer, Done done) {
  for (int i = 0; i < 150; ++i) {
    Wait(0.02);
    mixer.Update(0.02f);
    if (done()) return true;
  }
  return false;
}

class SdlMixerTest : public testing::Test {
protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    std::string error;
    ASSERT_TRUE(mixer.Open(error)) << error;
  }
  void TearDown() override { SDL_Quit(); }
  int VolumeOfClipChannel() const {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) return Mix_Volume(ch, -1);
    return -1;
  }

  SdlMixer mixer;
};

TEST_F(SdlMixerTest, OneShotsMixOnTheirOwnChannelsAndFreeThemWhenDone) {
  const AudioClipPtr shot = Tone("shot", 0.05f);
  for (int i = 0; i < 3; ++i) mixer.PlayOnce(1, shot, 1);
  EXPECT_EQ(mixer.channelsInUse(), 3);
  EXPECT_FALSE(mixer.IsPlaying(1));   // one-shots are not the source's clip
  EXPECT_EQ(mixer.chunkCount(), 1u);  // one chunk for the three
  EXPECT_TRUE(PlayUntil(mixer, [&] { return mixer.channelsInUse() == 0; }));
}

TEST_F(SdlMixerTest, MusicPausesWhereItIsResumesAndMutesWithoutStopping) {
  const AudioClipPtr music = Tone("music", 5.0f);
  mixer.SetVolume(2, 0.5f);
  mixer.Play(2, music);
  EXPECT_TRUE(mixer.IsPlaying(2));
  EXPECT_EQ(VolumeOfClipChannel(), MIX_MAX_VOLUME / 2);
  mixer.Update(1.0f);
  mixer.Pause(2);
  EXPECT_FALSE(mixer.IsPlaying(2));
  mixer.Update(1.0f);
  EXPECT_NEAR(mixer.Time(2), 1.0, 1e-6);  // held where it was
  mixer.Resume(2);
  mixer.Update(0.5f);
  EXPECT_TRUE(mixer.IsPlaying(2));
  EXPECT_NEAR(mixer.Time(2), 1.5, 1e-6);

  mixer.SetMute(2, true);
  EXPECT_EQ(VolumeOfClipChannel(), 0);
  EXPECT_TRUE(mixer.IsPlaying(2));
  mixer.SetMute(2, false);
  EXPECT_EQ(VolumeOfClipChannel(), MIX_MAX_VOLUME / 2);

  mixer.Play(2, music);  // from the start again
  EXPECT_EQ(mixer.Time(2), 0.0);
  mixer.Stop(2);
  EXPECT_FALSE(mixer.IsPlaying(2));
  EXPECT_EQ(mixer.channelsInUse(), 0);
}

TEST_F(SdlMixerTest, AClipEndsOrLoopsAtItsEnd) {
  mixer.Play(3, Tone("blip", 0.05f));
  mixer.SetLoop(4, true);
  mixer.Play(4, Tone("loop", 0.05f));
  EXPECT_TRUE(PlayUntil(mixer, [&] { return !mixer.IsPlaying(3); }));
  EXPECT_EQ(mixer.Time(3), 0.0);
  Wait(0.2);  // four times the loop's length
  mixer.Update(0.2f);
  EXPECT_TRUE(mixer.IsPlaying(4));
}

TEST_F(SdlMixerTest, ChunksOutliveNothingTheyPointInto) {
  // The mixer keeps a released clip's samples until its channels are halted and no one
  // else holds the clip; the address sanitizer watches the audio thread meanwhile.
  {
    AudioClipPtr clip = Tone("long", 2.0f);
    mixer.Play(5, clip);
    mixer.PlayOnce(5, clip, 1);
  }
  Wait(0.05);
  mixer.Release(5);
  for (int i = 0; i < 120; ++i) mixer.Update(0.0f);  // reaches the chunk sweep
  EXPECT_EQ(mixer.chunkCount(), 0u);
  EXPECT_EQ(mixer.channelsInUse(), 0);
}

TEST(SdlMixerDevice, FallsBackToTheDummyDriverWhereThereIsNoDevice) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_EQ(SDL_Init(0), 0);
  {
    SdlMixer mixer;
    std::string error;
    ASSERT_TRUE(mixer.Open(error)) << error;
    EXPECT_TRUE(mixer.silent());
    EXPECT_EQ(mixer.driver(), "dummy");
    mixer.Play(1, Tone("music", 1.0f));
    EXPECT_TRUE(mixer.IsPlaying(1));
  }
  SDL_Quit();
}

}  // namespace
