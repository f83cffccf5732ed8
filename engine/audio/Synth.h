#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// Makes the game's clips from code, so it ships no sound files. Every function works on
// plain buffers of mono float samples at the clip rate (full scale is +-1) and hands a
// buffer back by value, so steps read as nested calls:
//   auto boom = LowPass(ApplyEnvelope(Noise(0.8f, 7), {.attack = 0.005f, .decay = 0.8f, .sustain = 0}), 900);
//   AudioClipPtr clip = ToClip("explosion", Mix({boom, Sweep(Waveform::Sine, 120, 40, 0.6f)}));
// Lengths are exact: a buffer of s seconds holds round(s * 44100) samples. Clips are
// generated once at start-up, so clarity wins over speed here.
namespace engine::synth {

constexpr int kSampleRate = AudioClip::kSampleRate;
using Samples = std::vector<float>;

enum class Waveform { Sine, Square, Triangle, Saw };
enum class Curve { Linear, Exponential };  // how a sweep moves between its frequencies

// Level over a buffer's length: up from silence to 1 over `attack`, down to `sustain`
// over `decay`, held, then down to silence over the last `release` seconds.
struct Envelope {
  float attack = 0;   // seconds
  float decay = 0;    // seconds
  float sustain = 1;  // level after the decay; 0 makes a percussive attack/decay
  float release = 0;  // seconds, ending at the buffer's end
  float curve = 1;    // exponent on decay and release: 1 straight, above 1 falls fast then tails off
};

size_t SampleCount(float seconds);  // 0 for a negative or NaN length
float Duration(const Samples& samples);

Samples Silence(float seconds);
// Every waveform starts at 0 (square at +1) and runs at `amplitude`.
Samples Tone(Waveform wave, float hz, float seconds, float amplitude = 1);
// A tone whose frequency moves from `fromHz` to `toHz` over its length. Exponential
// moves by equal musical intervals (it passes sqrt(from * to) at half time).
Samples Sweep(Waveform wave, float fromHz, float toHz, float seconds, Curve curve = Curve::Exponential,
              float amplitude = 1);
// White noise, uniform in [-amplitude, amplitude]; the same seed gives the same samples.
Samples Noise(float seconds, uint64_t seed, float amplitude = 1);

Samples ApplyEnvelope(Samples samples, const Envelope& envelope);
Samples Gain(Samples samples, float gain);
// One-pole low-pass: -3 dB at `cutoffHz`, falling 6 dB an octave above it.
Samples LowPass(Samples samples, float cutoffHz);
// Scales so the loudest sample sits at `peak` (a silent buffer stays silent).
Samples Normalize(Samples samples, float peak = 1);

// Adds `layer` times `gain` into `into` from `atSeconds` on, growing `into` as needed.
void MixInto(Samples& into, const Samples& layer, float atSeconds = 0, float gain = 1);
// Sums the layers; as long as the longest.
Samples Mix(const std::vector<Samples>& layers);
Samples Concat(const std::vector<Samples>& parts);
float Peak(const Samples& samples);  // largest absolute sample

// The finished clip. A buffer that would pass full scale is scaled down as a whole
// (never clipped sample by sample); a quieter one keeps its level.
AudioClipPtr ToClip(std::string name, const Samples& samples);

}  // namespace engine::synth
