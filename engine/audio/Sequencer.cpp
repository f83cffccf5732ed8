/*
 * Renders voices of notes into one sample buffer in two passes. The first finds the longest voice
 * to size the buffer; the second adds each note's sound at its place, scaled by voice gain and
 * note velocity.
 */
#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Log.h"

namespace engine::synth {

namespace {
size_t SampleAt(double seconds) { return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kSampleRate)) : 0; }
}  // namespace

// Pitch 69 is 440 Hz and 12 steps double it, so 81 gives 880.
float NoteHz(float pitch) { return 440.0f * std::exp2((pitch - 69.0f) / 12.0f); }

Instrument MakeInstrument(Waveform wave, Envelope envelope, float amplitude) {
  return [=](float hz, float seconds) { return ApplyEnvelope(Tone(wave, hz, seconds, amplitude), envelope); };
}

Samples Sequence(const std::vector<Voice>& voices, float beatsPerMinute, bool loop) {
  // Written as a negation so that a NaN tempo is refused as well.
  if (!(beatsPerMinute > 0)) {
    Log::Current().Error("Sequence: the tempo must be above 0 beats a minute");
    return {};
  }
  const double secondsPerBeat = 60.0 / beatsPerMinute;
  double longestBeats = 0;
  for (const Voice& v : voices) {
    double beats = 0;
    for (const Note& n : v.notes) beats += std::max(0.0f, n.beats);
    longestBeats = std::max(longestBeats, beats);
  }
  Samples out(SampleAt(longestBeats * secondsPerBeat), 0.0f);

  for (const Voice& v : voices) {
    if (!v.instrument) continue;
    double beat = 0;
    for (const Note& n : v.notes) {
      const double length = std::max(0.0f, n.beats);
      // Start and end from the running beat count, so rounding never drifts along a voice.
      const size_t start = SampleAt(beat * secondsPerBeat);
      const size_t end = SampleAt((beat + length) * secondsPerBeat);
      // Advances before the skip below, so a rest still takes up its time.
      beat += length;
      if (!(n.pitch >= 0) || end == start) continue;  // kRest, or any other pitch below 0
      const Samples sound = v.instrument(NoteHz(n.pitch), static_cast<float>(end - start) / kSampleRate);
      const float gain = v.gain * n.velocity;
      if (!loop) {
        // A sound may come back longer than its note, so the buffer grows to keep the tail.
        if (out.size() < start + sound.size()) out.resize(start + sound.size(), 0.0f);
        for (size_t i = 0; i < sound.size(); ++i) out[start + i] += gain * sound[i];
      } else if (!out.empty()) {
        // A loop keeps its length, so a tail wraps to the front: in 100 samples, a 30-sample sound
        // starting at 80 fills 80 to 99, then 0 to 9.
        size_t at = start % out.size();
        for (float sample : sound) {
          out[at] += gain * sample;
          if (++at == out.size()) at = 0;
        }
      }
    }
  }
  return out;
}

}  // namespace engine::synth
