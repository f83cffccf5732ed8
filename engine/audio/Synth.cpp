/*
 * Builds mono float buffers from waveforms, noise, envelopes and a filter, and turns the result
 * into a 16-bit clip. Tone goes through Sweep, which keeps one running phase and asks WaveAt for
 * each sample; Mix adds its layers through MixInto. Steps that take a buffer by value change their
 * own copy and return it, while MixInto changes its caller's buffer in place. Samples may pass
 * full scale between steps, because ToClip brings them back into range at the end.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/Random.h"

namespace engine::synth {

namespace {

// Expects phase in [0, 1), as Sweep keeps it. The triangle gives 0, 1, 0, -1 at phases 0, 0.25,
// 0.5, 0.75; the saw climbs towards 1 just before 0.5, jumps to -1 and climbs back to 0.
float WaveAt(Waveform wave, double phase) {
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return static_cast<float>(phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4);
    case Waveform::Saw:
      return static_cast<float>(phase < 0.5 ? 2 * phase : 2 * phase - 2);
  }
  return 0;
}

// Fades a fraction (1 at the start of the fall, 0 at its end) by the envelope's curve.
float Fall(double fraction, float curve) {
  // The clamp keeps pow off a negative base, and the floor on the curve lets fraction 0 still give
  // 0, where an exponent of 0 would give 1. With curve 2, half way down gives 0.25.
  const double f = std::clamp(fraction, 0.0, 1.0);
  return static_cast<float>(curve == 1 ? f : std::pow(f, std::max(curve, 0.01f)));
}

}  // namespace

size_t SampleCount(float seconds) {
  // The product is taken in double because a float holds whole numbers exactly only up to 2^24,
  // which is about 380 seconds of samples.
  return seconds > 0 ? static_cast<size_t>(std::llround(static_cast<double>(seconds) * kSampleRate)) : 0;
}

float Duration(const Samples& samples) { return static_cast<float>(static_cast<double>(samples.size()) / kSampleRate); }

Samples Silence(float seconds) { return Samples(SampleCount(seconds), 0.0f); }

Samples Tone(Waveform wave, float hz, float seconds, float amplitude) {
  return Sweep(wave, hz, hz, seconds, Curve::Linear, amplitude);
}

Samples Sweep(Waveform wave, float fromHz, float toHz, float seconds, Curve curve, float amplitude) {
  Samples out(SampleCount(seconds));
  if (out.empty()) return out;
  const double n = static_cast<double>(out.size());
  const double from = std::max(0.0f, fromHz);
  const double to = std::max(0.0f, toHz);
  // An exponential sweep cannot start or end at 0 Hz; it falls back to a straight one.
  const bool exponential = curve == Curve::Exponential && from > 0 && to > 0;
  // Per-sample steps: frequency grows by a constant factor (exponential) or amount (linear).
  const double factor = exponential ? std::pow(to / from, 1 / n) : 1;
  // Going from 100 to 200 Hz in 4 samples steps through 100, 125, 150 and 175: the target is
  // reached just after the last sample.
  const double increment = exponential ? 0 : (to - from) / n;
  double hz = from;
  double phase = 0;  // in cycles, kept in [0, 1)
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = amplitude * WaveAt(wave, phase);
    // Adding up the phase, instead of computing it from the sample's index, keeps the wave
    // unbroken while the frequency moves.
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    hz = hz * factor + increment;
  }
  return out;
}

Samples Noise(float seconds, uint64_t seed, float amplitude) {
  Random random(seed);
  Samples out(SampleCount(seconds));
  for (float& s : out) s = amplitude * random.Range(-1.0f, 1.0f);
  return out;
}

Samples ApplyEnvelope(Samples samples, const Envelope& e) {
  // Segment bounds in whole samples, so a peak or a silence lands on the sample asked for.
  const size_t n = samples.size();
  // An attack or decay longer than the buffer is squeezed into it. A zero-length segment is never
  // entered below, so neither division meets a zero.
  const size_t attackEnd = std::min(n, SampleCount(e.attack));
  const size_t decayEnd = std::min(n, std::max(attackEnd, SampleCount(e.attack + std::max(0.0f, e.decay))));
  const size_t release = std::min(n, SampleCount(e.release));
  for (size_t i = 0; i < n; ++i) {
    float level = e.sustain;
    if (i < attackEnd)
      level = static_cast<float>(static_cast<double>(i) / static_cast<double>(attackEnd));
    else if (i < decayEnd)
      level = e.sustain +
              (1 - e.sustain) *
                  Fall(1 - static_cast<double>(i - attackEnd) / static_cast<double>(decayEnd - attackEnd), e.curve);
    // The release multiplies whatever level the attack or decay has reached. With 4 release
    // samples and a straight curve the factors are 0.75, 0.5, 0.25 and 0, so the last sample is
    // silent.
    if (i + release >= n && release > 0)
      level *= Fall(static_cast<double>(n - 1 - i) / static_cast<double>(release), e.curve);
    samples[i] *= level;
  }
  return samples;
}

Samples Gain(Samples samples, float gain) {
  for (float& s : samples) s *= gain;
  return samples;
}

Samples LowPass(Samples samples, float cutoffHz) {
  // A cutoff of 0 or below gives a = 0, and the output then stays at the starting 0.
  const float a = cutoffHz > 0 ? static_cast<float>(1 - std::exp(-2 * std::numbers::pi * cutoffHz / kSampleRate)) : 0;
  float y = 0;
  for (float& s : samples) s = y += a * (s - y);
  return samples;
}

Samples Normalize(Samples samples, float peak) {
  const float loudest = Peak(samples);
  if (loudest > 0) samples = Gain(std::move(samples), peak / loudest);
  return samples;
}

void MixInto(Samples& into, const Samples& layer, float atSeconds, float gain) {
  const size_t offset = SampleCount(atSeconds);
  if (into.size() < offset + layer.size()) into.resize(offset + layer.size(), 0.0f);
  for (size_t i = 0; i < layer.size(); ++i) into[offset + i] += gain * layer[i];
}

Samples Mix(const std::vector<Samples>& layers) {
  Samples out;
  for (const Samples& layer : layers) MixInto(out, layer);
  return out;
}

Samples Concat(const std::vector<Samples>& parts) {
  Samples out;
  for (const Samples& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

float Peak(const Samples& samples) {
  float peak = 0;
  // An infinite sample would otherwise make the scale in ToClip 0 and silence the whole clip.
  for (float s : samples)
    if (std::isfinite(s)) peak = std::max(peak, std::abs(s));
  return peak;
}

AudioClipPtr ToClip(std::string name, const Samples& samples) {
  const float peak = Peak(samples);
  const float scale = peak > 1 ? 1 / peak : 1;
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // The clamp catches rounding just above 1 after scaling, so the 16-bit conversion cannot
    // overflow; a NaN or infinite sample becomes silence.
    const float s = std::isfinite(samples[i]) ? std::clamp(samples[i] * scale, -1.0f, 1.0f) : 0.0f;
    pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(pcm));
}

}  // namespace engine::synth
