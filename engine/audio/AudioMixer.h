#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// Names one audio source towards the mixer; ids start at 1 and are never reused.
using AudioSourceId = uint32_t;

// What makes the sound. Every call names a source; the mixer keeps, per source, the
// source's own clip (one at a time) and any one-shots mixed on top of it. A source the
// mixer has not heard of yet starts with volume 1, not muted, not looping.
//
// A backend maps a source to a group of output channels: one for the clip, one per
// playing one-shot (the game has an effects source and a music source). Mute silences
// and keeps playing; pause holds the position; stop forgets it.
class AudioMixer {
public:
  virtual ~AudioMixer() = default;

  // Mixed on top of whatever the source plays, at the source's volume times `volumeScale`.
  virtual void PlayOnce(AudioSourceId source, const AudioClipPtr& clip, float volumeScale) = 0;
  // Replaces the source's clip and plays it from the start.
  virtual void Play(AudioSourceId source, const AudioClipPtr& clip) = 0;
  // Ends the clip and the one-shots of the source.
  virtual void Stop(AudioSourceId source) = 0;
  // Holds the clip and the one-shots playing now where they are.
  virtual void Pause(AudioSourceId source) = 0;
  // Continues what Pause held from where it was held.
  virtual void Resume(AudioSourceId source) = 0;
  virtual void SetMute(AudioSourceId source, bool mute) = 0;
  virtual void SetVolume(AudioSourceId source, float volume) = 0;  // [0, 1]
  virtual void SetLoop(AudioSourceId source, bool loop) = 0;

  // The source's clip sounds (one-shots do not count; a paused clip does not either).
  virtual bool IsPlaying(AudioSourceId source) const = 0;
  // Seconds into the source's clip; 0 when it is stopped.
  virtual double Time(AudioSourceId source) const = 0;

  // Once a frame, before the frame's game code, with the real (unscaled) frame time.
  virtual void Update(float realDeltaSeconds) = 0;
  // The source is gone: free whatever the mixer kept for it.
  virtual void Release(AudioSourceId source) = 0;
};

}  // namespace engine
