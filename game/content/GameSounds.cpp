#include "game/content/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "engine/audio/Sequencer.h"
#include "engine/audio/Synth.h"
#include "game/effects/SoundManager.h"

namespace game {

namespace {

using namespace engine::synth;

// ---- Shaping helpers on top of the synthesiser ----

// Starts from silence over `attack`, then falls to silence at the buffer's end; a higher
// curve falls faster and rings on longer, like a struck thing. The fall is a straight
// line times an exponential, kept by a running product so long tails cost no pow().
Samples Percussive(Samples s, float attack, float curve = 2) {
  const size_t n = s.size();
  const size_t rise = std::min(n, SampleCount(attack));
  for (size_t i = 0; i < rise; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(rise);
  const size_t fall = n - rise;
  const double step = std::exp(-std::max(0.0f, curve - 1) / static_cast<double>(std::max<size_t>(fall, 1)));
  double tail = 1;
  for (size_t i = 0; i < fall; ++i, tail *= step)
    s[rise + i] *= static_cast<float>(tail * static_cast<double>(fall - i) / static_cast<double>(fall));
  return s;
}

// A held sound: in over `attack`, out over `release`, full level between.
Samples Held(Samples s, float attack, float release) {
  return ApplyEnvelope(std::move(s), {.attack = attack, .release = release});
}

Samples HighPass(Samples s, float cutoffHz) {
  const Samples low = LowPass(s, cutoffHz);
  for (size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
  return s;
}

enum class Pass { Low, Band };

// Resonant two-pole state-variable filter (trapezoidal form, so it stays stable while the
// cutoff moves fast). `cutoffAt(t)` gives the cutoff in Hz at t in [0, 1] along the
// buffer; it is read every 16 samples, which is smooth to the ear and spares tan().
template <class CutoffAt>
Samples Resonant(Samples s, Pass pass, float q, CutoffAt cutoffAt) {
  const double k = 1.0 / std::max(q, 0.1f);
  const double n = static_cast<double>(s.size());
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i % 16 == 0) {
      const double hz = std::clamp(static_cast<double>(cutoffAt(static_cast<double>(i) / n)), 20.0, 0.45 * kSampleRate);
      const double g = std::tan(std::numbers::pi * hz / kSampleRate);
      a1 = 1 / (1 + g * (g + k));
      a2 = g * a1;
      a3 = g * a2;
    }
    const double v3 = s[i] - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    s[i] = static_cast<float>(pass == Pass::Low ? v2 : v1);
  }
  return s;
}

// A cutoff moving by equal musical steps from `fromHz` to `toHz`.
Samples Resonant(Samples s, Pass pass, float q, float fromHz, float toHz) {
  const double ratio = static_cast<double>(toHz) / fromHz;
  return Resonant(std::move(s), pass, q, [=](double t) { return fromHz * std::pow(ratio, t); });
}

// ---- Effects ----

// Crisp and short: a falling high blip over a snap of bright noise.
Samples Click() {
  Samples body = Percussive(Sweep(Waveform::Sine, 3400, 1900, 0.035f), 0.0005f, 3);
  Samples snap = Percussive(HighPass(Noise(0.010f, 11), 3500), 0.0003f, 2);
  return Normalize(Mix({body, Gain(snap, 0.6f)}), 0.6f);
}

// The click's softer, lower sibling.
Samples Cancel() {
  Samples body = Percussive(Sweep(Waveform::Triangle, 1100, 600, 0.065f), 0.001f, 2.5f);
  Samples thud = Percussive(LowPass(Noise(0.02f, 12), 1400), 0.0005f, 2);
  return Normalize(Mix({body, Gain(thud, 0.5f)}), 0.45f);
}

// A power-down zap with a crunch: what a broken machine sounds like.
Samples EnemyDie() {
  Samples zap = LowPass(Percussive(Sweep(Waveform::Square, 900, 70, 0.55f), 0.002f, 1.5f), 2600);
  Samples crunch = Percussive(Resonant(Noise(0.4f, 21), Pass::Low, 2.0f, 5000, 250), 0.001f, 2);
  Samples sub = Percussive(Sweep(Waveform::Sine, 190, 45, 0.3f), 0.002f, 1.5f);
  return Normalize(Mix({Gain(zap, 0.45f), Gain(crunch, 0.7f), Gain(sub, 0.8f)}), 0.85f);
}

// A low thump that drops in pitch, a punch on top and a noise tail that darkens as it fades.
struct BoomShape {
  float seconds;           // the tail's length
  float fromHz, toHz;      // the thump's pitch drop
  float brightHz, darkHz;  // the tail's cutoff, start and end
  uint64_t seed;
};

Samples Boom(const BoomShape& b) {
  Samples thump = Percussive(Sweep(Waveform::Sine, b.fromHz, b.toHz, b.seconds * 0.6f), 0.002f, 2.2f);
  Samples punch = Percussive(Sweep(Waveform::Triangle, b.fromHz * 2.5f, b.toHz, 0.09f), 0.0005f, 2);
  Samples tail = Percussive(Resonant(Noise(b.seconds, b.seed), Pass::Low, 0.8f, b.brightHz, b.darkHz), 0.003f, 2.5f);
  return Mix({thump, Gain(punch, 0.35f), Gain(tail, 0.9f)});
}

Samples Explosion() { return Normalize(Boom({1.3f, 110, 36, 2600, 140, 31}), 0.9f); }

// A slow, drooping "you lost": three falling notes, the last one sagging, over a soft octave below.
Samples Lose() {
  auto note = [](float pitch, float seconds, float droop) {
    const float hz = NoteHz(pitch);
    Samples tone = Mix({Sweep(Waveform::Square, hz, hz * droop, seconds),
                        Gain(Sweep(Waveform::Triangle, hz * 0.5f, hz * 0.5f * droop, seconds), 0.8f)});
    return Held(LowPass(std::move(tone), 1800), 0.015f, seconds * 0.4f);
  };
  Samples out;
  const float step = 0.32f;
  const std::array<float, 3> falling = {71, 70, 69};  // B4, Bb4, A4
  for (size_t i = 0; i < falling.size(); ++i) MixInto(out, note(falling[i], step + 0.04f, 1.0f), step * i);
  MixInto(out, note(68, 0.95f, 0.94f), step * 3);  // G#4, sagging towards G
  return Normalize(std::move(out), 0.45f);
}

// A short pop with a little body.
Samples HandgunShot() {
  Samples body = Percussive(Sweep(Waveform::Sine, 380, 85, 0.12f), 0.0008f, 2);
  Samples blast = Percussive(LowPass(Noise(0.15f, 51), 3800), 0.0005f, 3);
  Samples snap = Percussive(HighPass(Noise(0.02f, 52), 4000), 0.0002f, 2);
  return Normalize(Mix({body, Gain(blast, 0.8f), Gain(snap, 0.4f)}), 0.7f);
}

// A dry, noisy crack. It plays for every bullet, so it stays short and sits back in the mix.
Samples RifleShot() {
  Samples crack = Percussive(HighPass(Noise(0.14f, 61), 1500), 0.0003f, 4);
  Samples bite = Percussive(Resonant(Noise(0.08f, 62), Pass::Band, 1.5f, 3200, 1800), 0.0003f, 2.5f);
  Samples body = Percussive(Sweep(Waveform::Sine, 260, 90, 0.07f), 0.0005f, 2);
  return Normalize(Mix({crack, Gain(bite, 0.7f), Gain(body, 0.5f)}), 0.55f);
}

// Ignition pop, then a whoosh: noise through a band-pass that opens and closes again.
Samples RocketShot() {
  const float seconds = 1.0f;
  Samples whoosh = Resonant(Noise(seconds, 71), Pass::Band, 1.2f, [](double t) {
    return t < 0.3 ? 350 * std::pow(3200.0 / 350, t / 0.3) : 3200 * std::pow(700.0 / 3200, (t - 0.3) / 0.7);
  });
  whoosh = ApplyEnvelope(std::move(whoosh), {.attack = 0.08f, .decay = seconds - 0.08f, .sustain = 0, .curve = 1.6f});
  Samples rumble = Percussive(LowPass(Noise(seconds * 0.8f, 72), 160), 0.02f, 1.5f);
  Samples pop = Percussive(LowPass(Noise(0.05f, 73), 2500), 0.0005f, 2);
  return Normalize(Mix({Gain(whoosh, 1.4f), Gain(rumble, 1.5f), Gain(pop, 0.5f)}), 0.7f);
}

// A bright bell-like ping: a quick upward zing into a ringing tone with an octave and a
// fifth above it, slightly detuned so it shimmers.
Samples ShieldDeflect() {
  const float hz = 1568;  // G6
  Samples ring = Percussive(Tone(Waveform::Sine, hz, 0.6f), 0.001f, 3);
  Samples octave = Percussive(Tone(Waveform::Sine, hz * 2.008f, 0.4f), 0.001f, 3.5f);
  Samples fifth = Percussive(Tone(Waveform::Sine, hz * 1.5f, 0.3f), 0.001f, 3);
  Samples zing = Percussive(Sweep(Waveform::Triangle, hz * 0.5f, hz, 0.045f), 0.0005f, 1.5f);
  Samples tick = Percussive(HighPass(Noise(0.012f, 81), 5000), 0.0002f, 2);
  return Normalize(Mix({ring, Gain(octave, 0.45f), Gain(fifth, 0.25f), Gain(zing, 0.5f), Gain(tick, 0.35f)}), 0.8f);
}

// A rising hum as the shield powers up: a buzz whose filter opens, and a clean tone above.
Samples ShieldDraw() {
  const float seconds = 0.4f;
  Samples buzz = Resonant(Sweep(Waveform::Saw, 110, 220, seconds), Pass::Low, 2.5f, 300, 2800);
  Samples tone = Gain(Sweep(Waveform::Sine, 220, 440, seconds), 0.5f);
  Samples air = Resonant(Noise(seconds, 91), Pass::Band, 2, 800, 4000);
  return Normalize(Held(Mix({buzz, tone, Gain(air, 0.15f)}), 0.08f, 0.15f), 0.5f);
}

// Two tones alternating, twice over.
Samples Warning() {
  auto beep = [](float hz) { return Held(LowPass(Tone(Waveform::Square, hz, 0.16f), 3500), 0.004f, 0.02f); };
  const Samples high = beep(988), low = beep(740);  // B5, F#5
  return Normalize(Concat({high, low, high, low}), 0.3f);
}

Samples Bip() {
  const float hz = 1760;  // A6
  Samples tone = Mix({Tone(Waveform::Sine, hz, 0.08f), Gain(LowPass(Tone(Waveform::Square, hz, 0.08f), 4000), 0.2f)});
  return Normalize(Held(std::move(tone), 0.003f, 0.03f), 0.35f);
}

// The combo explosion at `combo` in 0..7: everything grows with the combo (pitch,
// brightness, length, level), and a chime climbs a pentatonic scale on top, so a long
// combo plays as a rising run.
Samples ComboExplosion(int combo) {
  const float t = static_cast<float>(combo) / SoundManager::MAX_COMBO_SOUND;
  Samples boom = Boom(
      {0.7f + 0.5f * t, 80 + 60 * t, 34 + 16 * t, 1400 + 5600 * t, 150 + 350 * t, static_cast<uint64_t>(100 + combo)});
  static constexpr std::array<float, 8> kChime = {72, 74, 76, 79, 81, 84, 86, 88};  // C5 .. E6
  const float hz = NoteHz(kChime[static_cast<size_t>(combo)]);
  const float ring = 0.3f + 0.2f * t;
  Samples chime = Mix({Percussive(Tone(Waveform::Sine, hz, ring), 0.001f, 2.5f),
                       Gain(Percussive(Tone(Waveform::Triangle, hz * 2, ring * 0.7f), 0.001f, 3), 0.4f)});
  Samples sparkle = Percussive(HighPass(Noise(0.25f + 0.2f * t, 200 + combo), 5000), 0.002f, 3);
  // The level is set on the boom alone: where the chime's peak lands on the boom's differs
  // from combo to combo, so a mix normalised by its peak would not grow steadily. The
  // gains bring the biggest one to about 0.9 of full scale.
  Samples out = Mix({Normalize(std::move(boom)), Gain(chime, 0.25f + 0.2f * t), Gain(sparkle, 0.5f * t)});
  return Gain(std::move(out), 0.44f + 0.19f * t);
}

// ---- Music: an A minor synthwave loop, Am F C G, 12 bars at 128 beats a minute ----

constexpr float kBpm = 128;
constexpr int kBars = 12;
constexpr float kBeatsPerBar = 4;

struct Chord {
  float bass;                // root in the bass octave
  std::array<float, 4> arp;  // root, third, fifth, octave for the arpeggio
  std::array<float, 3> pad;  // close voicing for the pad
};
constexpr std::array<Chord, 4> kChords = {{
    {45, {57, 60, 64, 69}, {57, 60, 64}},  // Am
    {41, {53, 57, 60, 65}, {57, 60, 65}},  // F
    {48, {60, 64, 67, 72}, {55, 60, 64}},  // C
    {43, {55, 59, 62, 67}, {55, 59, 62}},  // G
}};
const Chord& ChordOf(int bar) { return kChords[static_cast<size_t>(bar % 4)]; }

// Driving eighths on the root, with octave jumps.
std::vector<Note> BassLine() {
  static constexpr std::array<float, 8> kOctave = {0, 0, 12, 0, 0, 12, 0, 12};
  std::vector<Note> notes;
  for (int bar = 0; bar < kBars; ++bar)
    for (size_t i = 0; i < kOctave.size(); ++i)
      notes.push_back({ChordOf(bar).bass + kOctave[i], 0.5f, i % 2 == 0 ? 1.0f : 0.75f});
  return notes;
}

std::vector<Note> Arpeggio() {
  std::vector<Note> notes;
  for (int bar = 0; bar < kBars; ++bar)
    for (int i = 0; i < 16; ++i)
      notes.push_back({ChordOf(bar).arp[static_cast<size_t>(i % 4)], 0.25f, i % 4 == 0 ? 1.0f : 0.7f});
  return notes;
}

// Whole-bar chords in the last third only, so the loop breathes.
std::vector<Note> PadLine(size_t voice) {
  std::vector<Note> notes = {{kRest, 8 * kBeatsPerBar}};
  for (int bar = 8; bar < kBars; ++bar) notes.push_back({ChordOf(bar).pad[voice], kBeatsPerBar});
  return notes;
}

// Four bars of groove, then the tune and a higher answer over the pad; the answer ends on
// E, which leads back into the groove's A minor.
std::vector<Note> Melody() {
  const std::vector<Note> tune = {
      {76, 0.5f}, {79, 0.5f}, {81, 1}, {79, 0.5f}, {76, 0.5f}, {72, 1},  // Am
      {77, 1.5f}, {76, 0.5f}, {72, 1}, {69, 1},                          // F
      {72, 0.5f}, {74, 0.5f}, {76, 1}, {79, 1},    {76, 1},              // C
      {74, 1.5f}, {71, 0.5f}, {74, 1}, {kRest, 1},                       // G
  };
  const std::vector<Note> answer = {
      {81, 1},    {84, 1},    {83, 0.5f}, {81, 0.5f}, {79, 1},     // Am
      {77, 0.5f}, {79, 0.5f}, {81, 1.5f}, {77, 0.5f}, {72, 1},     // F
      {79, 1},    {76, 0.5f}, {79, 0.5f}, {84, 1.5f}, {83, 0.5f},  // C
      {81, 1},    {79, 1},    {74, 1},    {76, 1},                 // G
  };
  std::vector<Note> notes = {{kRest, 4 * kBeatsPerBar}};
  for (const auto* part : {&tune, &answer}) notes.insert(notes.end(), part->begin(), part->end());
  return notes;
}

// The tune repeats itself, so most notes come back with the same pitch and length:
// render each once and hand out copies. Lengths are matched to the millisecond; a note
// a sample longer or shorter than its slot is harmless, as every note fades to silence
// and the sequencer lets a tail overlap what follows.
Instrument Memo(Instrument instrument) {
  auto cache = std::make_shared<std::map<std::pair<float, long>, Samples>>();
  return [instrument = std::move(instrument), cache](float hz, float seconds) {
    auto [it, fresh] = cache->try_emplace({hz, std::lround(seconds * 1000)});
    if (fresh) it->second = instrument(hz, seconds);
    return it->second;
  };
}

struct Drums {
  Voice kick, snare, hat;
};

Drums DrumPattern() {
  // Each hit is rendered once and copied for every note.
  auto hit = [](Samples sound) { return [sound](float, float) { return sound; }; };
  const Samples kick = Mix({Percussive(Sweep(Waveform::Sine, 150, 42, 0.32f), 0.001f, 2.2f),
                            Gain(Percussive(LowPass(Noise(0.006f, 1), 4000), 0.0002f, 1), 0.3f)});
  const Samples snare = Mix({Percussive(Resonant(Noise(0.22f, 2), Pass::Band, 0.7f, 2200, 1500), 0.0005f, 2.5f),
                             Gain(Percussive(Sweep(Waveform::Triangle, 230, 170, 0.1f), 0.0005f, 2), 0.6f)});
  const Samples hat = Percussive(HighPass(Noise(0.045f, 3), 7000), 0.0005f, 3);

  Drums d{{hit(kick), {}, 1.0f}, {hit(snare), {}, 0.9f}, {hit(hat), {}, 0.5f}};
  for (int bar = 0; bar < kBars; ++bar) {
    const bool last = bar == kBars - 1;
    for (int beat = 0; beat < 4; ++beat) d.kick.notes.push_back({0, 1});
    d.snare.notes.insert(d.snare.notes.end(), {{kRest, 1}, {0, 1}, {kRest, 1}});
    if (last)  // a roll into the top of the loop
      d.snare.notes.insert(d.snare.notes.end(), {{0, 0.25f, 0.5f}, {0, 0.25f, 0.65f}, {0, 0.25f, 0.8f}, {0, 0.25f, 1}});
    else
      d.snare.notes.push_back({0, 1});
    for (int eighth = 0; eighth < 8; ++eighth) d.hat.notes.push_back({0, 0.5f, eighth % 2 == 0 ? 0.5f : 1.0f});
  }
  return d;
}

Instrument Bass() {
  return [](float hz, float seconds) {
    Samples osc = Mix({Tone(Waveform::Saw, hz, seconds), Gain(Tone(Waveform::Square, hz * 0.5f, seconds), 0.5f)});
    // The filter closes over each note: a plucky, round synth bass.
    osc = Resonant(std::move(osc), Pass::Low, 2.5f, 2200, 260);
    return ApplyEnvelope(std::move(osc), {.attack = 0.003f, .decay = 0.12f, .sustain = 0.6f, .release = 0.03f});
  };
}

Instrument Lead() {
  return [](float hz, float seconds) {
    // Two saws a little apart: the wide, beating synth lead.
    Samples osc = Mix({Tone(Waveform::Saw, hz, seconds), Tone(Waveform::Saw, hz * 1.006f, seconds)});
    return ApplyEnvelope(LowPass(std::move(osc), 3200),
                         {.attack = 0.01f, .decay = 0.15f, .sustain = 0.65f, .release = std::min(0.06f, seconds / 3)});
  };
}

Instrument Pluck() {
  return [](float hz, float seconds) {
    return ApplyEnvelope(LowPass(Tone(Waveform::Square, hz, seconds), 2200),
                         {.attack = 0.002f, .decay = seconds, .sustain = 0});
  };
}

Instrument Pad() {
  return [](float hz, float seconds) { return Held(LowPass(Tone(Waveform::Saw, hz, seconds), 1000), 0.3f, 0.4f); };
}

// Repeats that wrap around the loop's end, so the echoes of the last notes sound at its
// start and the seam stays whole.
Samples LoopEcho(const Samples& dry, float delaySeconds, float feedback, int repeats) {
  Samples out = dry;
  const size_t n = dry.size();
  if (n == 0) return out;
  float gain = 1;
  for (int k = 1; k <= repeats; ++k) {
    gain *= feedback;
    const size_t offset = (SampleCount(delaySeconds) * static_cast<size_t>(k)) % n;
    for (size_t i = 0; i + offset < n; ++i) out[i + offset] += gain * dry[i];
    for (size_t i = n - offset; i < n; ++i) out[i + offset - n] += gain * dry[i];
  }
  return out;
}

// Ducks the layer on every beat, as if the kick pushed it aside. The dip has a short
// attack, so it never steps, and its shape repeats exactly each beat, so the loop's end
// matches its start.
Samples Pump(Samples s, float depth) {
  const double beatsPerSample = kBpm / 60.0 / kSampleRate;
  constexpr double kAttack = 0.02;  // of a beat
  double p = 0;                     // position within the beat, [0, 1)
  for (float& sample : s) {
    const double rest = 1 - (p - kAttack) / (1 - kAttack);
    const double dip = p < kAttack ? p / kAttack : rest * rest * rest;
    sample *= static_cast<float>(1 - depth * dip);
    if ((p += beatsPerSample) >= 1) p -= 1;
  }
  return s;
}

Samples Music() {
  Drums drums = DrumPattern();
  Samples beat = Sequence({drums.kick, drums.snare, drums.hat}, kBpm);
  const Instrument pad = Memo(Pad());
  // The kick pushes the harmony aside; the drums and the lead stay on top.
  const Samples ducked = Pump(Sequence({{Memo(Bass()), BassLine(), 0.45f},
                                        {Memo(Pluck()), Arpeggio(), 0.12f},
                                        {pad, PadLine(0), 0.12f},
                                        {pad, PadLine(1), 0.12f},
                                        {pad, PadLine(2), 0.12f}},
                                       kBpm),
                              0.55f);
  const Samples lead = LoopEcho(Sequence({{Memo(Lead()), Melody(), 0.22f}}, kBpm), 0.75f * 60 / kBpm, 0.35f, 3);
  // Each part spans all the bars, so they line up sample for sample.
  Samples out = std::move(beat);
  MixInto(out, ducked);
  MixInto(out, lead);
  return Normalize(std::move(out), 0.6f);
}

}  // namespace

GameSoundSet BuildGameSounds() {
  GameSoundSet set;
  set.effects.resize(SoundManager::SFX_COUNT);
  set.effects[SoundManager::CLICK] = ToClip("click", Click());
  set.effects[SoundManager::CANCEL] = ToClip("cancel", Cancel());
  set.effects[SoundManager::ENEMY_DIE] = ToClip("enemy_die", EnemyDie());
  set.effects[SoundManager::EXPLOSION] = ToClip("explosion", Explosion());
  set.effects[SoundManager::LOSE] = ToClip("lose", Lose());
  set.effects[SoundManager::HANDGUN_SHOT] = ToClip("handgun_shot", HandgunShot());
  set.effects[SoundManager::RIFLE_SHOT] = ToClip("rifle_shot", RifleShot());
  set.effects[SoundManager::ROCKET_SHOT] = ToClip("rocket_shot", RocketShot());
  set.effects[SoundManager::SHIELD_DEFLECT] = ToClip("shield_deflect", ShieldDeflect());
  set.effects[SoundManager::SHIELD_DRAW] = ToClip("shield_draw", ShieldDraw());
  set.effects[SoundManager::WARNING] = ToClip("warning", Warning());
  set.effects[SoundManager::BIP] = ToClip("bip", Bip());
  for (int combo = 0; combo <= SoundManager::MAX_COMBO_SOUND; ++combo)
    set.comboExplosions.push_back(ToClip("combo_explosion_" + std::to_string(combo), ComboExplosion(combo)));
  set.music = ToClip("music_home", Music());
  return set;
}

}  // namespace game
