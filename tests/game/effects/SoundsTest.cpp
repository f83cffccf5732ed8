/*
 * Checks the game's rendered sounds by measuring their samples, then checks how the sound manager
 * plays them and how vibration requests reach the device. Small helpers turn a clip into numbers
 * such as peak, loudness, brightness and seam step, and the tests compare those numbers with
 * limits or between clips. Most clip tests read one set that is rendered on first use and shared
 * for the whole run. The playback tests build a scene with a headless mixer, call the manager, and
 * read back the mixer's recorded events and source states while the frame loop moves time forward.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sdk/Haptics.h"
#include "game/content/GameSounds.h"
#include "game/content/SoundPack.h"
#include "game/effects/SoundManager.h"
#include "game/effects/VibrateController.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::HeadlessMixer;
using game::GameSoundSet;
using game::SoundManager;

namespace {

// Largest positive 16-bit sample. Dividing by it maps samples to about -1 to 1; the lowest one,
// -32768, lands just below -1.
constexpr float kFull = 32767;
constexpr float kFrame = 1.0f / 30;

// Rendering takes a while in a debug build, so the suite shares one set; the
// reproducibility test renders its own.
const GameSoundSet& Sounds() {
  // The static is built on the first call and lives until the program ends, so tests may keep
  // references into it.
  static const GameSoundSet set = game::BuildGameSounds();
  return set;
}

float At(const AudioClip& clip, size_t i) { return clip.samples()[i] / kFull; }

int PeakOf(const AudioClip& clip) {
  int peak = 0;
  // The widening to int matters at the bottom of the range: -32768 becomes 32768, which an int16_t
  // cannot hold.
  for (int16_t s : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Root mean square over the half-open range [begin, end), in full-scale units. An empty range
// gives 0 instead of dividing by zero.
double Rms(const AudioClip& clip, size_t begin, size_t end) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += At(clip, i) * At(clip, i);
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

// How fast the wave moves against how loud it is: for a sine of f Hz this is
// 2 sin(pi f / rate), so it grows with the spectral centroid of any sound.
double Brightness(const AudioClip& clip) {
  // Both sums start at sample 1, the first one with a predecessor. Dividing motion by level
  // cancels the volume, so a quiet and a loud copy of a sound score alike. By the formula above, a
  // sine at a sixth of the sample rate scores 2 sin(30°) = 1.
  double level = 0, motion = 0;
  for (size_t i = 1; i < clip.sampleCount(); ++i) {
    const double d = At(clip, i) - At(clip, i - 1);
    level += At(clip, i) * At(clip, i);
    motion += d * d;
  }
  // A silent clip, or one with fewer than two samples, has no level and scores 0.
  return level > 0 ? std::sqrt(motion / level) : 0;
}

// Mean square times seconds, so duration counts as well as loudness: twice the length at the same
// RMS gives twice the energy.
double Energy(const AudioClip& clip) {
  const double rms = Rms(clip, 0, clip.sampleCount());
  return rms * rms * clip.length();
}

// The step from the loop's last sample to its first, against the largest step between
// neighbours within 10 ms either side of the seam. A clean loop's seam is just one more
// step; a cut waveform stands out far above its neighbours.
double SeamJumpRatio(const AudioClip& clip) {
  const size_t n = clip.sampleCount();
  // A hundredth of the sample rate is 10 ms of samples. The clip must be at least this long,
  // because n - i - 1 below is unsigned and would wrap around.
  const size_t window = AudioClip::kSampleRate / 100;
  double local = 0;
  for (size_t i = 1; i < window; ++i) {
    local = std::max<double>(local, std::abs(At(clip, i) - At(clip, i - 1)));
    local = std::max<double>(local, std::abs(At(clip, n - i) - At(clip, n - i - 1)));
  }
  const double seam = std::abs(At(clip, 0) - At(clip, n - 1));
  // A seam step of 0.03 beside a largest local step of 0.02 gives 1.5. With flat surroundings
  // there is nothing to divide by, so a jump scores a huge 1e9 and no jump scores 0.
  return local > 0 ? seam / local : seam > 0 ? 1e9 : 0;
}

TEST(GameSounds, EveryEffectIsAShortCleanSoundAtItsIndex) {
  const GameSoundSet& set = Sounds();
  ASSERT_EQ(set.effects.size(), static_cast<size_t>(SoundManager::SFX_COUNT));
  ASSERT_EQ(set.comboExplosions.size(), static_cast<size_t>(SoundManager::MAX_COMBO_SOUND + 1));
  // Effects come first and combo explosions after them, so a failing clip number of SFX_COUNT or
  // more means combo level i - SFX_COUNT.
  std::vector<AudioClipPtr> all = set.effects;
  all.insert(all.end(), set.comboExplosions.begin(), set.comboExplosions.end());
  std::set<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_NE(all[i], nullptr) << "clip " << i;
    const AudioClip& clip = *all[i];
    SCOPED_TRACE(clip.name);
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows up.
    EXPECT_TRUE(names.insert(clip.name).second) << "names tell the clips apart in the mixer's record";
    EXPECT_GT(clip.length(), 0.02f);
    EXPECT_LT(clip.length(), 2.0f) << "a one-shot must not pile up on the effects source";
    EXPECT_LT(PeakOf(clip), 0.95f * kFull) << "headroom for one-shots that overlap";
    EXPECT_GT(PeakOf(clip), 0.2f * kFull) << "audible";
    // A sound that starts or stops mid-wave clicks.
    EXPECT_LT(std::abs(At(clip, 0)), 0.02f);
    EXPECT_LT(std::abs(At(clip, clip.sampleCount() - 1)), 0.02f);
  }
  // The sizes above would still match if two effects swapped places, so a few names are tied to
  // their indices.
  EXPECT_EQ(set.effects[SoundManager::SHIELD_DEFLECT]->name, "shield_deflect");
  EXPECT_EQ(set.effects[SoundManager::RIFLE_SHOT]->name, "rifle_shot");
  EXPECT_EQ(set.effects[SoundManager::BIP]->name, "bip");
}

TEST(GameSounds, EffectsHaveTheirCharacter) {
  const auto& fx = Sounds().effects;
  // Both lambdas take the manager's sound index, so the checks below read as comparisons between
  // named effects.
  auto length = [&](int i) { return fx[static_cast<size_t>(i)]->length(); };
  auto bright = [&](int i) { return Brightness(*fx[static_cast<size_t>(i)]); };
  // The ticks are the shortest sounds; the rifle crack stays short because it plays for every bullet.
  EXPECT_LT(length(SoundManager::CLICK), 0.1f);
  EXPECT_LT(length(SoundManager::CANCEL), 0.1f);
  EXPECT_LT(length(SoundManager::RIFLE_SHOT), 0.25f);
  EXPECT_LT(length(SoundManager::BIP), 0.15f);
  EXPECT_GT(length(SoundManager::EXPLOSION), 0.8f);
  EXPECT_GT(length(SoundManager::LOSE), 1.0f);
  // Cancel is the lower tick; the explosion is the darkest sound, the deflect ping and the crack bright.
  EXPECT_LT(bright(SoundManager::CANCEL), bright(SoundManager::CLICK));
  EXPECT_LT(bright(SoundManager::EXPLOSION), bright(SoundManager::SHIELD_DEFLECT));
  EXPECT_LT(bright(SoundManager::EXPLOSION), bright(SoundManager::RIFLE_SHOT));
  // The cancel tick must also be quieter than the click, measured over the whole of each clip.
  EXPECT_LT(Rms(*fx[SoundManager::CANCEL], 0, fx[SoundManager::CANCEL]->sampleCount()),
            Rms(*fx[SoundManager::CLICK], 0, fx[SoundManager::CLICK]->sampleCount()));
}

// Each level is compared with the one below it. Strict growth at every step puts the whole series
// in order, so no level can sound weaker than an earlier one.
TEST(GameSounds, ComboExplosionsGrowWithTheCombo) {
  const auto& combo = Sounds().comboExplosions;
  for (size_t i = 1; i < combo.size(); ++i) {
    SCOPED_TRACE("combo " + std::to_string(i));
    EXPECT_GT(Brightness(*combo[i]), Brightness(*combo[i - 1]));
    EXPECT_GT(Energy(*combo[i]), Energy(*combo[i - 1]));
    EXPECT_GT(combo[i]->length(), combo[i - 1]->length());
  }
}

TEST(GameSounds, MusicLoopsWithoutASeam) {
  const AudioClip& music = *Sounds().music;
  EXPECT_EQ(music.name, "music_home");
  EXPECT_GE(music.length(), 16.0f);
  // The small allowance absorbs float rounding for a loop of exactly 30 s.
  EXPECT_LE(music.length(), 30.0f + 1e-3f);
  EXPECT_LT(PeakOf(music), 0.95f * kFull);

  EXPECT_LT(SeamJumpRatio(music), 1.5) << "the end joins the start with an ordinary step";
  // The same measure flags a cut waveform, so it would see a bad seam.
  const AudioClipPtr cut =
      engine::synth::ToClip("cut", engine::synth::Tone(engine::synth::Waveform::Sine, 440, 1.0013f));
  // At 440 Hz, 1.0013 s holds 440.572 cycles, so this tone stops partway through a wave and its
  // end does not meet its start.
  EXPECT_GT(SeamJumpRatio(*cut), 5);

  // No fade out and in around the seam, and no silent stretch anywhere: the loop plays on.
  const size_t n = music.sampleCount();
  // A twentieth of the sample rate, 50 ms, is short enough for a fade at either end to pull the
  // level down.
  const size_t w = AudioClip::kSampleRate / 20;
  EXPECT_GT(Rms(music, n - w, n), 0.02);
  EXPECT_GT(Rms(music, 0, w), 0.02);
  // One-second windows start every half second and overlap, so a 16 s loop gets 31 of them. The
  // label prints whole seconds: windows starting at 1.0 s and 1.5 s both report 1.
  for (size_t at = 0; at + AudioClip::kSampleRate <= n; at += AudioClip::kSampleRate / 2)
    EXPECT_GT(Rms(music, at, at + AudioClip::kSampleRate), 0.05) << "second from " << at / AudioClip::kSampleRate;
}

TEST(GameSounds, RenderingIsReproducible) {
  // This must be a separate render, since calling Sounds() twice would compare the shared set with
  // itself.
  const GameSoundSet again = game::BuildGameSounds();
  const GameSoundSet& first = Sounds();
  auto same = [](const AudioClipPtr& a, const AudioClipPtr& b) {
    return std::ranges::equal(a->samples(), b->samples());
  };
  for (size_t i = 0; i < first.effects.size(); ++i) EXPECT_TRUE(same(first.effects[i], again.effects[i])) << i;
  for (size_t i = 0; i < first.comboExplosions.size(); ++i)
    EXPECT_TRUE(same(first.comboExplosions[i], again.comboExplosions[i])) << i;
  EXPECT_TRUE(same(first.music, again.music));
}

// What the program plays is what the synthesiser renders, sample for sample, whether
// the build carries the set as data or renders it at start.
TEST(GameSounds, TheSetThePlayerHearsIsTheRenderedOne) {
  engine::Scene scene;
  auto* sound = scene.CreateObject("SoundManager")->Add<SoundManager>();
  game::LoadGameSounds(*sound);
  const GameSoundSet& rendered = Sounds();
  auto same = [](const AudioClipPtr& a, const AudioClipPtr& b) {
    return a->name == b->name && std::ranges::equal(a->samples(), b->samples());
  };
  // The sizes are asserted first because the loops below index the manager's lists by the rendered
  // set's length.
  ASSERT_EQ(sound->audioSFX.size(), rendered.effects.size());
  ASSERT_EQ(sound->audioSFXex.size(), rendered.comboExplosions.size());
  for (size_t i = 0; i < rendered.effects.size(); ++i) EXPECT_TRUE(same(sound->audioSFX[i], rendered.effects[i])) << i;
  for (size_t i = 0; i < rendered.comboExplosions.size(); ++i)
    EXPECT_TRUE(same(sound->audioSFXex[i], rendered.comboExplosions[i])) << i;
  ASSERT_EQ(sound->audioBGM.size(), 1u);
  EXPECT_TRUE(same(sound->audioBGM[0], rendered.music));
}

TEST(SoundPack, UnpacksWhatItPackedAndRefusesABlockCutShort) {
  const std::string pack = game::SoundPack::Pack(Sounds());
  // This points into the string's own storage, so pack has to stay alive and unchanged while the
  // views below are used.
  const auto* bytes = reinterpret_cast<const std::byte*>(pack.data());
  GameSoundSet set;
  std::string error;
  ASSERT_TRUE(game::SoundPack::Unpack({bytes, pack.size()}, set, error)) << error;
  EXPECT_TRUE(std::ranges::equal(set.music->samples(), Sounds().music->samples()));
  EXPECT_EQ(set.effects[SoundManager::CLICK]->name, "click");
  // Dropping two bytes at the end leaves the beginning intact, so the pack is recognised and then
  // found too short. Skipping the first byte shifts the beginning instead, and the data is not
  // recognised at all.
  EXPECT_FALSE(game::SoundPack::Unpack({bytes, pack.size() - 2}, set, error));
  EXPECT_EQ(error, "a sound pack cut short");
  EXPECT_FALSE(game::SoundPack::Unpack({bytes + 1, pack.size() - 1}, set, error));
  EXPECT_EQ(error, "not a sound pack");
}

// The manager as the scene builds it: an effects source and a looping music source.
class SoundManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene.log.StartCapture();
    engine::SceneObject* holder = scene.CreateObject("SoundManager");
    sound = holder->Add<SoundManager>();
    sound->SFX = holder->AddChild("SFX")->Add<engine::AudioSource>();
    sound->BGM = holder->AddChild("BGM")->Add<engine::AudioSource>();
    sound->BGM->loop = true;
    mixer = scene.System<engine::AudioSystem>().headless();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // mixer.
    ASSERT_NE(mixer, nullptr);
    game::LoadGameSounds(*sound);
  }
  // Thirty frames make one second of scene time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame(kFrame);
  }
  // The pointers refer to the mixer's own record, so treat them as valid only until another sound
  // is played.
  std::vector<const HeadlessMixer::Event*> OneShots() const {
    std::vector<const HeadlessMixer::Event*> out;
    for (const auto& e : mixer->events())
      if (e.kind == HeadlessMixer::Kind::OneShot) out.push_back(&e);
    return out;
  }

  engine::Scene scene;
  // Must stay below scene: members are built in declaration order and destroyed in reverse, so the
  // loop never outlives the scene it refers to.
  engine::FrameLoop loop{scene};
  SoundManager* sound = nullptr;
  HeadlessMixer* mixer = nullptr;
};

TEST_F(SoundManagerTest, EveryPlayOperationFiresItsClipOnTheEffectsSource) {
  ASSERT_EQ(sound->audioSFX.size(), static_cast<size_t>(SoundManager::SFX_COUNT));
  ASSERT_EQ(sound->audioSFXex.size(), 8u);
  ASSERT_EQ(sound->audioBGM.size(), 1u);
  using Play = void (*)(SoundManager&);
  // Each row pairs a play operation with the index of the clip it must fire. The lambdas capture
  // nothing, which lets them convert to plain function pointers.
  const std::vector<std::pair<Play, int>> plays = {
      {[](SoundManager& s) { s.PlayClickSound(); }, SoundManager::CLICK},
      {[](SoundManager& s) { s.PlayCancelSound(); }, SoundManager::CANCEL},
      {[](SoundManager& s) { s.PlayEnemyDieSound(); }, SoundManager::ENEMY_DIE},
      {[](SoundManager& s) { s.PlayExplosionSound(); }, SoundManager::EXPLOSION},
      {[](SoundManager& s) { s.PlayLoseSound(); }, SoundManager::LOSE},
      {[](SoundManager& s) { s.PlayHandgunShotSound(); }, SoundManager::HANDGUN_SHOT},
      {[](SoundManager& s) { s.PlayRifleShotSound(); }, SoundManager::RIFLE_SHOT},
      {[](SoundManager& s) { s.PlayRocketShotSound(); }, SoundManager::ROCKET_SHOT},
      {[](SoundManager& s) { s.PlayShieldDeflectSound(); }, SoundManager::SHIELD_DEFLECT},
      {[](SoundManager& s) { s.PlayShieldDrawSound(); }, SoundManager::SHIELD_DRAW},
      {[](SoundManager& s) { s.PlayWarningSound(); }, SoundManager::WARNING},
      {[](SoundManager& s) { s.PlayBipSound(); }, SoundManager::BIP},
  };
  // Filled in call order, so entry i belongs to the i-th recorded one-shot: twelve effects, then
  // eight combo levels, 20 in all.
  std::vector<AudioClipPtr> expected;
  for (auto [play, index] : plays) {
    play(*sound);
    expected.push_back(sound->audioSFX[static_cast<size_t>(index)]);
  }
  for (int combo = 0; combo <= SoundManager::MAX_COMBO_SOUND; ++combo) {
    sound->PlayExplosionCombo(combo);
    expected.push_back(sound->audioSFXex[static_cast<size_t>(combo)]);
  }
  const auto shots = OneShots();
  ASSERT_EQ(shots.size(), expected.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_EQ(shots[i]->source, sound->SFX->id()) << i;
    // Compares clip pointers, so a different clip with equal samples would fail.
    EXPECT_EQ(shots[i]->clip, expected[i]) << "call " << i << " played " << shots[i]->clipName();
    EXPECT_FLOAT_EQ(shots[i]->volume, 1.0f);
  }
  // They all mix on the one source and have all ended two seconds later.
  EXPECT_EQ(mixer->state(sound->SFX->id()).oneShots, expected.size());
  // 61 frames are about 2.03 s, just past the 2 s limit that the clip tests set for a one-shot.
  Frames(61);
  EXPECT_EQ(mixer->state(sound->SFX->id()).oneShots, 0u);
}

TEST_F(SoundManagerTest, HomeMusicLoopsOnTheMusicSource) {
  sound->PlayHomeSound();
  // Asks the mixer afresh at each use instead of keeping one early reading.
  const auto state = [&] { return mixer->state(sound->BGM->id()); };
  EXPECT_EQ(state().clip, sound->audioBGM[0]);
  EXPECT_TRUE(state().loop);
  const float length = sound->audioBGM[0]->length();
  // A 16 s loop runs 480 + 15 frames, or 16.5 s, so the position reads 0.5 s. The cast can drop up
  // to one frame, 0.033 s, which the 0.05 s tolerance below covers.
  Frames(static_cast<int>(length / kFrame) + 15);  // half a second past the end
  EXPECT_TRUE(sound->BGM->isPlaying()) << "the loop starts over";
  EXPECT_NEAR(sound->BGM->time(), 0.5f, 0.05f);
}

TEST_F(SoundManagerTest, LoadingAgainSharesTheRenderedSet) {
  engine::SceneObject* other = scene.CreateObject("another");
  auto* second = other->Add<SoundManager>();
  game::LoadGameSounds(*second);
  // Vector equality compares the clip pointers, so this holds only if both managers refer to the
  // same clip objects. A second render would give equal samples at other addresses.
  EXPECT_EQ(second->audioSFX, sound->audioSFX);
  EXPECT_EQ(second->audioSFXex, sound->audioSFXex);
  EXPECT_EQ(second->audioBGM, sound->audioBGM);
}

TEST(VibrateController, VibReachesTheDeviceAsMilliseconds) {
  engine::Scene scene;
  auto* vibrate = scene.CreateObject("GameManager")->Add<game::VibrateController>();
  engine::NullHaptics* device = scene.System<engine::HapticsSystem>().null();
  ASSERT_NE(device, nullptr);

  vibrate->Vib(50);
  EXPECT_EQ(device->requestCount, 1);
  EXPECT_EQ(device->lastMilliseconds, 50);

  // Cut to 32 bits, this value would arrive as 705,032,704.
  vibrate->DoVibrate(int64_t{5'000'000'000});  // past 32 bits, passed on as it is
  EXPECT_EQ(device->requestCount, 2);
  EXPECT_EQ(device->lastMilliseconds, 5'000'000'000);

  // Zero and negative durations stop before the device, so its request count stays at 2.
  vibrate->Vib(0);
  vibrate->Vib(-20);
  EXPECT_EQ(device->requestCount, 2) << "no duration, no vibration";
}

}  // namespace
