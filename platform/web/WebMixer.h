#pragma once
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioMixer.h"

namespace platform {

// The engine's mixer on Web Audio (web-library.js): each source is a gain node, its clip
// and one-shots buffer sources through it. A clip's samples are copied to the browser
// once, on its first use. The browser lets sound start only after the first tap or key.
class WebMixer final : public engine::AudioMixer {
public:
  // False where the browser has no Web Audio.
  bool Open();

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
  void Update(float) override {}
  void Release(engine::AudioSourceId source) override;

private:
  struct Uploaded {
    std::weak_ptr<const engine::AudioClip> clip;
    double key;
  };
  struct Gain {
    float volume = 1;
    bool muted = false;
  };
  double KeyOf(const engine::AudioClipPtr& clip);
  void ApplyGain(engine::AudioSourceId source);

  std::unordered_map<const engine::AudioClip*, Uploaded> uploaded_;
  std::unordered_map<engine::AudioSourceId, Gain> gains_;
  double nextKey_ = 1;
};

}  // namespace platform
