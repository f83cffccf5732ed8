/*
 * Plays clips and one-shot effects on SDL_mixer channels, keeping for each source the state the
 * mixer cannot report. Until Open succeeds, calls only record settings and nothing sounds. A sound
 * goes through ChunkFor, which wraps its samples once, then FreeChannel, then Mix_PlayChannel;
 * channelOwner_ holds the channel from then until a halt or Update clears it. Update has to run
 * every frame: it alone notices sounds that ended by themselves and hands their channels back.
 */
#include "platform/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double Seconds(const engine::AudioClip& clip) {
  return static_cast<double>(clip.sampleCount()) / engine::AudioClip::kSampleRate;
}

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No changes allowed: SDL converts to whatever the hardware wants, so our clips can be
  // handed over as raw samples.
  if (Mix_OpenAudioDevice(engine::AudioClip::kSampleRate, AUDIO_S16SYS, engine::AudioClip::kChannels, 1024, nullptr,
                          0) == 0)
    return true;
  // Undoes the init above, so Open's second attempt starts the subsystem afresh and chooses a
  // driver again.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

SdlMixer::~SdlMixer() {
  // A failed Open has already undone its own init, so there is nothing to shut down.
  if (!open_) return;
  Mix_HaltChannel(-1);  // before any chunk goes
  for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::Open(std::string& error) {
  if (!OpenDevice()) {
    // Copied now, because the second attempt may overwrite SDL's error text.
    const std::string reason = SDL_GetError();
    // A hint, not the environment: this may run beside the frame thread, which reads the
    // environment (the GL driver does), and setenv is not safe beside getenv.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenDevice()) {
      error = "no sound device (" + reason + ") and no dummy driver (" + SDL_GetError() + ")";
      return false;
    }
    silent_ = true;
  }
  open_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "?";
  if (driver_ == "dummy" || driver_ == "disk") silent_ = true;
  // The table takes the count the mixer really granted, so an index here is a channel number.
  channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(16)), 0);
  return true;
}

// Adds the source on first use, so a volume set before any sound is kept. Adding may move the
// vector's contents: a reference from an earlier call must not be used after it.
SdlMixer::Source& SdlMixer::Get(engine::AudioSourceId id) {
  for (Source& s : sources_)
    if (s.id == id) return s;
  sources_.push_back({});
  sources_.back().id = id;
  return sources_.back();
}

const SdlMixer::Source* SdlMixer::Find(engine::AudioSourceId id) const {
  for (const Source& s : sources_)
    if (s.id == id) return &s;
  return nullptr;
}

// Keyed by the clip's address, which no other clip can take while the entry holds this one. Null
// means there is nothing to play.
Mix_Chunk* SdlMixer::ChunkFor(const engine::AudioClipPtr& clip) {
  if (!clip || clip->sampleCount() == 0) return nullptr;
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second.chunk;
  // The samples never change and the entry keeps the clip, so the chunk's buffer lives
  // at least as long as the chunk.
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples().data()));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->byteCount()));
  if (!chunk) return nullptr;
  chunks_.emplace(clip.get(), Chunk{clip, chunk});
  return chunk;
}

// A sound that has ended keeps its owner until Update, so a channel number still stored in a
// source never refers to another's sound. With 16 channels all taken, it asks for 32 and returns
// 16; at kMaxChannels it gives -1.
int SdlMixer::FreeChannel() {
  for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] == 0 && !Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
  }
  if (static_cast<int>(channelOwner_.size()) >= kMaxChannels) return -1;
  const size_t first = channelOwner_.size();
  channelOwner_.resize(
      static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(std::min<size_t>(first + 16, kMaxChannels)))), 0);
  return first < channelOwner_.size() ? static_cast<int>(first) : -1;
}

void SdlMixer::ApplyVolume(const Source& s) const {
  const float base = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
  if (s.clipChannel >= 0) Mix_Volume(s.clipChannel, static_cast<int>(std::lround(base * MIX_MAX_VOLUME)));
  for (const OneShot& o : s.oneShots)
    Mix_Volume(o.channel, static_cast<int>(std::lround(base * std::clamp(o.scale, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixer::PlayOnce(engine::AudioSourceId source, const engine::AudioClipPtr& clip, float volumeScale) {
  Source& s = Get(source);
  Mix_Chunk* chunk = open_ ? ChunkFor(clip) : nullptr;
  if (!chunk) return;
  const int ch = FreeChannel();
  if (ch < 0) return;  // every channel busy: this effect is dropped
  channelOwner_[static_cast<size_t>(ch)] = source;
  s.oneShots.push_back({ch, volumeScale});
  // Set before the start, or the sound would begin at the volume of the channel's last user.
  ApplyVolume(s);
  Mix_PlayChannel(ch, chunk, 0);
  // Held until Resume; it must follow the start, as only an active channel can be paused.
  if (s.paused) Mix_Pause(ch);
}

void SdlMixer::HaltClip(Source& s) {
  if (s.clipChannel < 0) return;
  Mix_HaltChannel(s.clipChannel);
  channelOwner_[static_cast<size_t>(s.clipChannel)] = 0;
  s.clipChannel = -1;
}

void SdlMixer::StartClip(Source& s) {
  HaltClip(s);
  Mix_Chunk* chunk = open_ ? ChunkFor(s.clip) : nullptr;
  if (!chunk) return;
  const int ch = FreeChannel();
  if (ch < 0) return;
  channelOwner_[static_cast<size_t>(ch)] = s.id;
  s.clipChannel = ch;
  s.clipLooping = s.loop;
  ApplyVolume(s);
  Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0);
}

void SdlMixer::Play(engine::AudioSourceId source, const engine::AudioClipPtr& clip) {
  Source& s = Get(source);
  // The old clip may still be sounding; its entry in chunks_ holds the samples until StartClip
  // halts it.
  s.clip = clip;
  s.position = 0;
  s.paused = false;
  StartClip(s);
}

void SdlMixer::Stop(engine::AudioSourceId source) {
  Source& s = Get(source);
  HaltClip(s);
  for (const OneShot& o : s.oneShots) {
    Mix_HaltChannel(o.channel);
    channelOwner_[static_cast<size_t>(o.channel)] = 0;
  }
  s.oneShots.clear();
  s.position = 0;
  s.paused = false;
}

void SdlMixer::Pause(engine::AudioSourceId source) {
  Source& s = Get(source);
  s.paused = true;
  if (s.clipChannel >= 0) Mix_Pause(s.clipChannel);
  for (const OneShot& o : s.oneShots) Mix_Pause(o.channel);
}

void SdlMixer::Resume(engine::AudioSourceId source) {
  Source& s = Get(source);
  s.paused = false;
  if (s.clipChannel >= 0) Mix_Resume(s.clipChannel);
  for (const OneShot& o : s.oneShots) Mix_Resume(o.channel);
}

void SdlMixer::SetMute(engine::AudioSourceId source, bool mute) {
  Source& s = Get(source);
  s.mute = mute;
  ApplyVolume(s);
}

void SdlMixer::SetVolume(engine::AudioSourceId source, float volume) {
  Source& s = Get(source);
  s.volume = volume;
  ApplyVolume(s);
}

void SdlMixer::SetLoop(engine::AudioSourceId source, bool loop) {
  Source& s = Get(source);
  s.loop = loop;
  if (s.clipChannel < 0 || !s.clip || loop == s.clipLooping) return;
  if (!loop) {
    // A looping channel cannot be told to stop looping: let it run to the clip's end.
    const double left = Seconds(*s.clip) - s.position;
    // At 1.25 s into a 2 s clip this leaves 750 ms. The minimum is 1 because zero would set no
    // expiry.
    Mix_ExpireChannel(s.clipChannel, std::max(1, static_cast<int>(left * 1000.0)));
    s.clipLooping = false;
  }
  // Turned on while playing once: Update starts it again at its end.
}

bool SdlMixer::IsPlaying(engine::AudioSourceId source) const {
  const Source* s = Find(source);
  return s && s->clipChannel >= 0 && !s->paused;
}

double SdlMixer::Time(engine::AudioSourceId source) const {
  const Source* s = Find(source);
  return s && s->clipChannel >= 0 ? s->position : 0.0;
}

void SdlMixer::Update(float realDeltaSeconds) {
  const double dt = std::max(0.0f, realDeltaSeconds);
  for (Source& s : sources_) {
    if (s.clipChannel >= 0 && !s.paused && s.clip) {
      const double length = Seconds(*s.clip);
      s.position += dt;
      // A looping 2 s clip at 1.9 s plus 0.2 s wraps to 0.1 s; otherwise the position waits at the
      // end until the mixer reports it.
      if (s.position >= length) s.position = s.loop ? std::fmod(s.position, length) : length;
      if (!Mix_Playing(s.clipChannel)) {  // the clip came to its end
        channelOwner_[static_cast<size_t>(s.clipChannel)] = 0;
        s.clipChannel = -1;
        s.position = 0;
        if (s.loop) StartClip(s);
      }
    }
    std::erase_if(s.oneShots, [&](const OneShot& o) {
      // A paused channel still counts as playing, so a held one-shot stays.
      if (Mix_Playing(o.channel)) return false;
      channelOwner_[static_cast<size_t>(o.channel)] = 0;
      return true;
    });
  }
  if (++framesSinceSweep_ >= 120) {
    framesSinceSweep_ = 0;
    FreeUnusedChunks();
  }
}

void SdlMixer::FreeUnusedChunks() {
  // A chunk whose clip nobody else holds and that no channel plays can go.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool playing = false;
    // Mix_GetChunk also returns the chunk a channel played last, hence the check that it is
    // playing.
    for (int ch = 0; ch < static_cast<int>(channelOwner_.size()) && !playing; ++ch)
      playing = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
    // A count of 1 is the entry's own reference; a source that still has the clip, even stopped,
    // keeps the chunk.
    if (!playing && it->second.clip.use_count() == 1) {
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlMixer::Release(engine::AudioSourceId source) {
  // Must come before the erase: once the source is gone, nothing would clear its channels' owner.
  Stop(source);
  std::erase_if(sources_, [&](const Source& s) { return s.id == source; });
}

int SdlMixer::channelsInUse() const {
  return static_cast<int>(std::count_if(channelOwner_.begin(), channelOwner_.end(), [](auto o) { return o != 0; }));
}

}  // namespace platform
