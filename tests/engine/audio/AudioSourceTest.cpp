#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;
using testing::ElementsAre;
using Kind = HeadlessMixer::Kind;

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr float kTolerance = 1e-4f;

// Turns a call into a text such as "OneShot ping 0.40 muted". The kind is used as an index, so
// kNames must stay in the order of the Kind enum. The volume is shown for just the three kinds
// where it matters.
std::string Describe(const HeadlessMixer::Event& e) {
  static const char* const kNames[] = {"OneShot", "Play", "Stop", "Pause", "Resume", "SetMute", "SetVolume", "SetLoop"};
  char volume[16];
  std::snprintf(volume, sizeof volume, "%.2f", e.volume);
  std::string s = kNames[static_cast<int>(e.kind)];
  if (e.clip) s += " " + std::string(e.clipName());
  if (e.kind == Kind::OneShot || e.kind == Kind::Play || e.kind == Kind::SetVolume) s += std::string(" ") + volume;
  if (e.muted) s += " muted";
  return s;
}

class AudioSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene.log.StartCapture();
    scene.log.SetDebugEnabled(true);
    scene.log.SetSink([](Log::Level, std::string_view) {});
    holder = scene.CreateObject("speaker");
    source = holder->Add<AudioSource>();
    mixer = scene.System<AudioSystem>().headless();
    ASSERT_NE(mixer, nullptr) << "the headless mixer is the default";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame(kFrame);
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& e : mixer->events()) out.push_back(Describe(e));
    return out;
  }

  Scene scene;
  FrameLoop loop{scene};
  SceneObject* holder = nullptr;
  AudioSource* source = nullptr;
  HeadlessMixer* mixer = nullptr;
  // Silent samples are enough, since only the lengths matter: 1 s for music and 0.2 s for ping.
  AudioClipPtr music = synth::ToClip("music", synth::Silence(1.0f));
  AudioClipPtr ping = synth::ToClip("ping", synth::Silence(0.2f));
};

TEST_F(AudioSourceTest, OneShotIsRecordedWithItsVolumeAndMixesOverTheClip) {
  source->volume = 0.8f;
  source->clip = music;
  source->Play();
  source->PlayOnce(ping, 0.5f);
  source->PlayOnce(ping);     // full volume of the source
  source->PlayOnce(ping, 3);  // a scale above 1 cannot amplify
  source->PlayOnce(nullptr);  // an error line, nothing played
  EXPECT_THAT(Calls(), ElementsAre("SetVolume 0.80", "Play music 0.80", "OneShot ping 0.40", "OneShot ping 0.80",
                                   "OneShot ping 0.80"));
  EXPECT_TRUE(scene.log.Contains("PlayOnce on 'speaker' without a clip"));
  EXPECT_EQ(mixer->Count(Kind::OneShot, "ping"), 3u);

  EXPECT_TRUE(source->isPlaying()) << "one-shots do not replace the clip";
  EXPECT_EQ(mixer->state(source->id()).oneShots, 3u);
  Frames(7);  // 0.233 s: past the 0.2 s ping
  EXPECT_EQ(mixer->state(source->id()).oneShots, 0u);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, LongRunsKeepTheLatestCalls) {
  mixer->historyLimit = 4;
  for (int i = 1; i <= 10; ++i) source->PlayOnce(ping, 0.1f * static_cast<float>(i));
  ASSERT_LE(mixer->events().size(), 4u);
  EXPECT_EQ(Calls().back(), "OneShot ping 1.00");
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartEvenWhenPaused) {
  source->clip = music;
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0);
  // 12 frames of 1/30 s are 0.4 s.
  Frames(12);
  EXPECT_NEAR(source->time(), 0.4f, kTolerance);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0);
  Frames(3);
  EXPECT_NEAR(source->time(), 0.1f, kTolerance);

  // Paused at 0.1 s; a Play that acted like UnPause would go on from there instead of from 0.
  source->Pause();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseContinuesFromIt) {
  source->clip = music;
  source->Play();
  source->PlayOnce(ping);
  Frames(3);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Frames(15);
  EXPECT_NEAR(source->time(), 0.1f, kTolerance) << "a paused clip does not advance";
  EXPECT_EQ(mixer->state(source->id()).oneShots, 1u) << "the one-shot is held too";

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(4);
  EXPECT_NEAR(source->time(), 0.1f + 4 * kFrame, kTolerance);
  EXPECT_EQ(mixer->state(source->id()).oneShots, 0u) << "0.233 s of the 0.2 s one-shot have played";
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  source->clip = music;
  source->Play();
  Frames(3);
  source->mute = true;
  source->PlayOnce(ping);  // the same frame as the change: muted already
  Frames(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, kTolerance) << "a muted clip keeps advancing";
  EXPECT_TRUE(mixer->state(source->id()).mute);
  source->mute = false;
  Frames(1);  // reaches the mixer at the next frame's start
  source->PlayOnce(ping);
  EXPECT_THAT(Calls(), ElementsAre("Play music 1.00", "SetMute muted", "OneShot ping 1.00 muted", "SetMute",
                                   "OneShot ping 1.00"));
}

TEST_F(AudioSourceTest, ClipEndsOrWrapsWithRealTime) {
  scene.time.timeScale = 0;  // the game's pause: audio keeps real time
  struct Case {
    bool loop;
    int frames;
    bool playing;
    float time;
  };
  // The clip lasts 30 frames. At 31 a plain clip has ended and reads 0, while a looping one has
  // wrapped to frame 1; at 70 it has wrapped twice and stands at frame 10.
  for (const Case& c : {Case{false, 29, true, 29 * kFrame}, Case{false, 31, false, 0}, Case{true, 31, true, kFrame},
                        Case{true, 70, true, 10 * kFrame}}) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", " << c.frames << " frames");
    source->loop = c.loop;
    source->clip = music;
    // Play restarts a clip that is still running from the case before, so the cases do not affect
    // each other's positions.
    source->Play();
    Frames(c.frames);
    EXPECT_EQ(source->isPlaying(), c.playing);
    EXPECT_NEAR(source->time(), c.time, kTolerance);
  }
  EXPECT_EQ(mixer->Count(Kind::Play, "music"), 4u);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndActivatingDoesNotResume) {
  SceneObject* parent = scene.CreateObject("parent");
  holder->SetParent(parent);
  source->clip = music;
  source->Play();
  source->PlayOnce(ping);
  Frames(3);
  mixer->ClearEvents();

  parent->SetSwitchedOn(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(mixer->state(source->id()).oneShots, 0u);
  source->Play();  // refused on an inactive object
  source->PlayOnce(ping);
  Frames(3);
  EXPECT_THAT(Calls(), ElementsAre("Stop"));
  EXPECT_TRUE(scene.log.Contains("AudioSource.PlayOnce refused: 'speaker' is inactive"));

  parent->SetSwitchedOn(true);
  Frames(3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
  source->Play();
  EXPECT_TRUE(source->isPlaying()) << "plays again once active";
}

TEST_F(AudioSourceTest, DestroyedSourceIsReleasedAndFramesGoOn) {
  source->clip = music;
  source->loop = true;
  source->Play();
  // The id is copied now because the source cannot be asked for it once it is destroyed; the mixer
  // is queried with it afterwards.
  const AudioSourceId id = source->id();
  Ref<Component> handle = source->ref();
  Destroy(holder);
  Frames(2);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(mixer->state(id).playing);
  EXPECT_EQ(mixer->state(id).clip, nullptr) << "the mixer forgot the source";
}

TEST_F(AudioSourceTest, InstalledMixerReceivesTheSourcesSettings) {
  source->mute = true;
  source->volume = 0.5f;
  // Lets the first mixer receive the settings, so the fields hold no pending change when the mixer
  // is replaced.
  Frames(1);
  scene.System<AudioSystem>().SetMixer(std::make_unique<HeadlessMixer>());
  HeadlessMixer* installed = scene.System<AudioSystem>().headless();
  ASSERT_NE(installed, mixer);
  // The fixture's pointer is moved to the new mixer, because Calls reads from it.
  mixer = installed;
  Frames(1);
  // The new mixer starts with defaults and must be told the volume and mute although neither has
  // changed since. The loop setting is still at its default and causes no call.
  EXPECT_THAT(Calls(), ElementsAre("SetVolume 0.50", "SetMute muted"));
  source->clip = music;
  source->Play();
  EXPECT_EQ(mixer->Count(Kind::Play, "music"), 1u);
}

}  // namespace

// The window's mixer is installed a few frames in, once the device has opened: the music
// the boot started goes on in it, as it was set; what had ended or was stopped does not.
TEST_F(AudioSourceTest, AClipSoundingWhenAMixerIsInstalledStartsOverInIt) {
  SceneObject* other = scene.CreateObject("stopped");
  AudioSource* stopped = other->Add<AudioSource>();
  stopped->clip = ping;
  stopped->Play();
  stopped->Stop();
  source->clip = music;
  source->loop = true;
  source->volume = 0.5f;
  source->Play();
  Frames(3);
  scene.System<AudioSystem>().SetMixer(std::make_unique<HeadlessMixer>());
  mixer = scene.System<AudioSystem>().headless();
  EXPECT_THAT(Calls(), ElementsAre("SetVolume 0.50", "SetLoop", "Play music 0.50"));
  EXPECT_TRUE(mixer->state(source->id()).playing);
  EXPECT_FALSE(mixer->state(stopped->id()).playing);
  Frames(1);
  EXPECT_EQ(mixer->Count(Kind::Play, "music"), 1u) << "played once, not again at the next sync";
}
