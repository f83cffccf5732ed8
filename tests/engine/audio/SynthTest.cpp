/*
 * Generates short sounds and measures them, mostly by counting sign changes for frequency, by peak
 * for level and by sample count for length. The first tests take waveforms, sweeps, envelopes,
 * noise and filtering one by one; later ones join and mix layers, turn them into 16-bit clips and
 * arrange notes into melodies. Times are converted to positions at 44100 samples a second, which
 * is where the literal sample numbers come from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/Sequencer.h"
#include "engine/audio/Synth.h"

using namespace engine::synth;

namespace {

// Sign changes between two times; a periodic wave has two per cycle.
int Crossings(const Samples& s, float from = 0, float to = 1e9f) {
  // Starts at 1 at the earliest because each step looks at the sample before it. The huge default
  // end is cut to the length of the sound.
  const size_t begin = std::max<size_t>(1, SampleCount(from));
  const size_t end = std::min(s.size(), SampleCount(to));
  int n = 0;
  // Zero counts as positive, so silence has no crossings.
  for (size_t i = begin; i < end; ++i) n += (s[i - 1] >= 0) != (s[i] >= 0);
  return n;
}

// Two crossings make a cycle: 70 of them within 0.1 s are 35 cycles, or 350 Hz.
float HzBetween(const Samples& s, float from, float to) { return Crossings(s, from, to) / 2.0f / (to - from); }

float At(const Samples& s, float seconds) { return s[SampleCount(seconds)]; }

TEST(Synth, EveryWaveformRunsAtItsFrequency) {
  for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
    for (float hz : {110.0f, 440.0f, 3000.0f}) {
      SCOPED_TRACE(testing::Message() << "waveform " << static_cast<int>(wave) << " at " << hz << " Hz");
      const Samples tone = Tone(wave, hz, 1.0f, 0.5f);
      // The tone lasts one second, so 440 Hz should cross 880 times; the margin of 2 allows for
      // the ends.
      EXPECT_NEAR(Crossings(tone), 2 * hz, 2);
      EXPECT_NEAR(Peak(tone), 0.5f, 0.01f);
    }
  }
  EXPECT_FLOAT_EQ(Tone(Waveform::Sine, 440, 1)[0], 0) << "tones start at 0, so joins do not click";
}

TEST(Synth, SweepsRiseAlongTheirCurve) {
  // The linear sweep is at 200 + 3000t Hz, so its first tenth averages 350 and its last 3050. The
  // exponential one is at 200 * 16^t, which is 800 at half time.
  const Samples linear = Sweep(Waveform::Sine, 200, 3200, 1.0f, Curve::Linear);
  const Samples exponential = Sweep(Waveform::Sine, 200, 3200, 1.0f, Curve::Exponential);
  EXPECT_NEAR(HzBetween(linear, 0, 0.1f), 350, 15);
  EXPECT_NEAR(HzBetween(linear, 0.45f, 0.55f), 1700, 30) << "half way in frequency at half time";
  EXPECT_NEAR(HzBetween(linear, 0.9f, 1.0f), 3050, 30);
  EXPECT_NEAR(HzBetween(exponential, 0.45f, 0.55f), 800, 20) << "half way in pitch (geometric mean) at half time";
  EXPECT_NEAR(HzBetween(exponential, 0.9f, 1.0f), 2795, 30) << "200 * (16 - 16^0.9) / (0.1 ln 16)";
  const Samples falling = Sweep(Waveform::Square, 1500, 150, 0.5f);
  // The sweep runs down from 1500 to 150 Hz; the factor of 5 leaves room for the change inside
  // each window.
  EXPECT_GT(HzBetween(falling, 0, 0.05f), 5 * HzBetween(falling, 0.45f, 0.5f));
}

TEST(Synth, EnvelopePeaksAndFallsSilentWhereAsked) {
  const Samples ones(SampleCount(1.0f), 1.0f);
  // The level climbs to 1 at 0.1 s and falls to 0 at 0.3 s, so 0.05 s and 0.2 s are the middles of
  // the two slopes, both at 0.5.
  const Samples hit = ApplyEnvelope(ones, {.attack = 0.1f, .decay = 0.2f, .sustain = 0});
  const auto peak = std::max_element(hit.begin(), hit.end());
  EXPECT_EQ(peak - hit.begin(), static_cast<std::ptrdiff_t>(SampleCount(0.1f)));
  EXPECT_FLOAT_EQ(*peak, 1);
  EXPECT_NEAR(At(hit, 0.05f), 0.5f, 1e-3f);
  EXPECT_NEAR(At(hit, 0.2f), 0.5f, 1e-3f);
  EXPECT_TRUE(std::all_of(hit.begin() + static_cast<std::ptrdiff_t>(SampleCount(0.3f)), hit.end(), [](float s) {
    return s == 0;
  })) << "silent from attack + decay on";

  // The release takes the last 0.2 s of the sound, from 0.8 s on. At 0.9 s it is half done, and
  // half of the 0.5 sustain is 0.25.
  const Samples held = ApplyEnvelope(ones, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
  EXPECT_NEAR(At(held, 0.5f), 0.5f, 1e-3f);
  EXPECT_NEAR(At(held, 0.9f), 0.25f, 1e-3f);
  EXPECT_EQ(held.back(), 0);

  // Half way through the decay the remaining level is 0.5 cubed, 0.125.
  const Samples curved = ApplyEnvelope(ones, {.decay = 0.5f, .sustain = 0, .curve = 3});
  EXPECT_NEAR(At(curved, 0.25f), 0.125f, 1e-3f) << "a curve of 3 falls to 1/8 by half the decay";
}

TEST(Synth, NoiseIsReproducibleFromItsSeed) {
  const Samples a = Noise(0.5f, 42, 0.7f);
  EXPECT_EQ(a, Noise(0.5f, 42, 0.7f));
  EXPECT_NE(a, Noise(0.5f, 43, 0.7f));
  EXPECT_LE(Peak(a), 0.7f);
  // Among 22050 samples some should come close to the limit, so a much lower peak would mean the
  // amplitude is wrong.
  EXPECT_GT(Peak(a), 0.69f);
  double sum = 0;
  for (float s : a) sum += s;
  EXPECT_NEAR(sum / static_cast<double>(a.size()), 0, 0.02);
  // A change at every other sample would give about 11000 crossings, so 5000 is a loose lower
  // bound.
  EXPECT_GT(Crossings(a), 5000) << "white noise changes sign about every other sample";
}

TEST(Synth, LowPassKeepsLowTonesAndCutsHighOnes) {
  struct Case {
    float hz;
    float minPeak, maxPeak;
  };
  // The cutoff is 1000 Hz. A tone well below it should pass almost whole, one at the cutoff should
  // keep roughly 0.7 of its level, and one ten times higher should nearly vanish.
  for (const Case& c : {Case{100, 0.95f, 1.0f}, Case{1000, 0.6f, 0.8f}, Case{10000, 0.0f, 0.15f}}) {
    SCOPED_TRACE(c.hz);
    const Samples out = LowPass(Tone(Waveform::Sine, c.hz, 0.5f), 1000);
    // The first 0.1 s is left out, so the filter's start-up does not count towards the peak.
    const Samples settled(out.begin() + static_cast<std::ptrdiff_t>(SampleCount(0.1f)), out.end());
    EXPECT_GE(Peak(settled), c.minPeak);
    EXPECT_LE(Peak(settled), c.maxPeak);
  }
}

TEST(Synth, LengthsAndSampleCountsAreExact) {
  struct Case {
    const char* what;
    size_t samples;
    size_t expected;
  };
  const Samples half = Silence(0.5f);
  const Samples quarter = Tone(Waveform::Saw, 300, 0.25f);
  Samples delayed = half;
  // The layer starts at 1 s, past the end of the half second already there, so the buffer has to
  // grow: 44100 + 11025 = 55125.
  MixInto(delayed, quarter, 1.0f);
  // Lengths are rounded, not cut: 0.125 s is 5512.5 samples and gives 5513. A negative length
  // gives an empty sound.
  for (const Case& c :
       {Case{"tone", Tone(Waveform::Sine, 440, 0.5f).size(), 22050},
        Case{"third of a second", Sweep(Waveform::Triangle, 100, 900, 1.0f / 3).size(), 14700},
        Case{"noise", Noise(0.125f, 1).size(), 5513}, Case{"negative length", Tone(Waveform::Sine, 440, -1).size(), 0},
        Case{"concat", Concat({half, quarter}).size(), 33075},
        Case{"mix is as long as its longest layer", Mix({quarter, half}).size(), 22050},
        Case{"mix into at 1 s", delayed.size(), 55125}, Case{"clip", ToClip("c", half)->sampleCount(), 22050}}) {
    EXPECT_EQ(c.samples, c.expected) << c.what;
  }
  EXPECT_FLOAT_EQ(ToClip("c", half)->length(), 0.5f);
  EXPECT_FLOAT_EQ(Duration(quarter), 0.25f);
}

TEST(Synth, MixedLayersNeverClipPastFullScale) {
  const Samples loud = Mix({Tone(Waveform::Sine, 220, 0.5f), Tone(Waveform::Square, 330, 0.5f), Noise(0.5f, 9),
                            Sweep(Waveform::Saw, 100, 2000, 0.5f)});
  const float peak = Peak(loud);
  // The mix itself is not limited and must go well over 1 here, otherwise the scaling in ToClip
  // would not be tested.
  ASSERT_GT(peak, 2);
  const engine::AudioClipPtr clip = ToClip("loud", loud);
  int loudest = 0;
  for (int16_t s : clip->samples()) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_EQ(loudest, 32767) << "scaled so the peak sits at full scale";
  for (size_t i = 0; i < loud.size(); i += 997)
    EXPECT_NEAR(clip->samples()[i], loud[i] / peak * 32767, 1) << "scaled as a whole, not clipped";

  // Only sounds above full scale are scaled down. Half level stays half: 0.5 * 32767 = 16383.5,
  // rounded to 16384.
  const engine::AudioClipPtr quiet = ToClip("quiet", Tone(Waveform::Square, 440, 0.1f, 0.5f));
  EXPECT_EQ(*std::max_element(quiet->samples().begin(), quiet->samples().end()), 16384)
      << "a quiet clip keeps its level";
  EXPECT_EQ(quiet->name, "quiet");
}

TEST(Sequencer, NotesLandOnTheTempoAndVoicesMix) {
  const Instrument plain = MakeInstrument(Waveform::Sine, {});
  // 120 beats a minute: a beat is 0.5 s.
  const Samples melody = Sequence({{plain, {{69, 1}, {kRest, 1}, {81, 2}}}, {plain, {{kRest, 3}, {45, 1}}}}, 120);
  // Both voices are four beats long, 1 + 1 + 2 and 3 + 1, which is 2 s at this tempo.
  ASSERT_EQ(melody.size(), SampleCount(2.0f));
  // Note 69 is 440 Hz and note 81, twelve semitones higher, is 880 Hz.
  EXPECT_NEAR(HzBetween(melody, 0.0f, 0.5f), 440, 4);
  EXPECT_EQ(Peak(Samples(melody.begin() + 22050, melody.begin() + 44100)), 0) << "the rest is silent";
  EXPECT_NEAR(HzBetween(melody, 1.0f, 1.5f), 880, 4);
  // Sample 66150 is 1.5 s, where the last beat starts. One voice alone peaks at about 1, so more
  // than 1.5 needs both.
  EXPECT_GT(Peak(Samples(melody.begin() + 66150, melody.end())), 1.5f) << "the second voice joins in the last beat";

  EXPECT_FLOAT_EQ(NoteHz(60), 261.62558f);
}

TEST(Sequencer, TailsWrapIntoALoopOrLengthenAJingle) {
  // Each note rings for a second, whatever its length.
  const Instrument bell = [](float hz, float) { return Tone(Waveform::Sine, hz, 1.0f); };
  const std::vector<Voice> voices = {{bell, {{kRest, 1}, {69, 1}}, 0.5f}};
  // The note starts at 0.5 s and rings until 1.5 s, but the loop is 1 s long. The half second past
  // the end is added at the beginning, where the voice itself has a rest, at the voice's volume of
  // 0.5.
  const Samples loop = Sequence(voices, 120, true);
  ASSERT_EQ(loop.size(), SampleCount(1.0f));
  EXPECT_NEAR(Peak(Samples(loop.begin(), loop.begin() + 22050)), 0.5f, 1e-3f) << "the tail comes in at the start";

  // Without looping the same tail makes the result longer, 1.5 s in place of 1 s, and the opening
  // rest stays silent.
  const Samples jingle = Sequence(voices, 120, false);
  EXPECT_EQ(jingle.size(), SampleCount(1.5f));
  EXPECT_EQ(Peak(Samples(jingle.begin(), jingle.begin() + 22050)), 0);
}

}  // namespace
