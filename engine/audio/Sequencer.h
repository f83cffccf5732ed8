#pragma once
#include <functional>
#include <vector>

#include "engine/audio/Synth.h"

// A tiny note sequencer for the music and the jingles: each voice plays its notes one
// after another on a shared tempo, and the voices are mixed.
namespace engine::synth {

constexpr float kRest = -1;  // a note pitch that sounds nothing (as does any pitch below 0)

struct Note {
  float pitch;         // MIDI note number: 60 is middle C, 69 is A at 440 Hz; kRest for a rest
  float beats;         // length on the tempo
  float velocity = 1;  // gain of this note
};

// Renders one note. It may return more than `seconds` of sound (a ringing tail); the
// tail overlaps whatever follows.
using Instrument = std::function<Samples(float hz, float seconds)>;

struct Voice {
  Instrument instrument;
  std::vector<Note> notes;
  float gain = 1;
};

float NoteHz(float pitch);

// A waveform shaped by an envelope over each note's length.
Instrument MakeInstrument(Waveform wave, Envelope envelope, float amplitude = 1);

// Mixes the voices at `beatsPerMinute`. With `loop`, the result is exactly as long as the
// longest voice and tails that run past the end come in again at the start, so the clip
// loops without a seam; without it, the result runs on until the last tail ends.
Samples Sequence(const std::vector<Voice>& voices, float beatsPerMinute, bool loop = true);

}  // namespace engine::synth
