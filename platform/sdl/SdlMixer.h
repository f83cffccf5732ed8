#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"

struct Mix_Chunk;

namespace platform {

// The sound device through SDL2_mixer. Each source gets one mixer channel for its clip
// and one per one-shot while it sounds, so effects fired together mix. Clips are handed
// over as they are (16-bit mono at 44100 Hz: the device is opened in that format and SDL
// converts for the hardware); each chunk keeps its clip alive and is freed only after
// every channel playing it has been halted.
//
// SDL_mixer cannot tell where a channel is, so positions are kept here, advanced by
// Update like the headless mixer's.
class SdlMixer : public engine::AudioMixer {
public:
  static constexpr int kMaxChannels = 64;

  SdlMixer() = default;
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  // Opens the device, falling back to SDL's dummy driver where there is none (SDL does
  // not do that by itself). False with the reason when not even that works.
  bool Open(std::string& error);
  bool silent() const { return silent_; }  // no real device: the dummy driver plays
  const std::string& driver() const { return driver_; }

  void PlayOnce(engine::AudioSourceId source, const engine::AudioClipPtr& clip, float volumeScale) override;
  void Play(engine::AudioSourceId source, const engine::AudioClipPtr& clip) override;
  void Stop(engine::AudioSourceId source) override;
  void Pause(engine::AudioSourceId source) override;
  void Resume(engine::AudioSourceId source) override;
  void SetMute(engine::AudioSourceId source, bool mute) override;
  void SetVolume(engine::AudioSourceId source, float volume) override;
  void SetLoop(engine::AudioSourceId source, bool loop) override;
  bool IsPlaying(engine::AudioSourceId source) const override;
  double Time(engine::AudioSourceId source) const override;
  void Update(float realDeltaSeconds) override;
  void Release(engine::AudioSourceId source) override;

  int channelsInUse() const;
  size_t chunkCount() const { return chunks_.size(); }

private:
  struct OneShot {
    int channel;
    float scale;
  };
  struct Source {
    engine::AudioSourceId id = 0;
    engine::AudioClipPtr clip;
    int clipChannel = -1;      // -1: the clip is not playing
    bool clipLooping = false;  // as the channel was started
    double position = 0;       // seconds into the clip
    bool paused = false;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    std::vector<OneShot> oneShots;
  };
  struct Chunk {
    engine::AudioClipPtr clip;  // the samples the chunk points into
    Mix_Chunk* chunk = nullptr;
  };

  Source& Get(engine::AudioSourceId id);
  const Source* Find(engine::AudioSourceId id) const;
  Mix_Chunk* ChunkFor(const engine::AudioClipPtr& clip);
  int FreeChannel();
  void StartClip(Source& s);
  void HaltClip(Source& s);
  void ApplyVolume(const Source& s) const;
  void FreeUnusedChunks();

  std::vector<Source> sources_;
  std::unordered_map<const engine::AudioClip*, Chunk> chunks_;
  std::vector<engine::AudioSourceId> channelOwner_;  // per mixer channel; 0: free
  bool open_ = false;
  bool silent_ = false;
  std::string driver_;
  int framesSinceSweep_ = 0;
};

}  // namespace platform
