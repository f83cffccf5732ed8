#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

// The mixer of tests and headless runs: no sound, but it keeps each source's playback
// position advancing with real frame time (so pause, resume, looping and clip ends
// behave as they would on a device) and records every call in order.
class HeadlessMixer : public AudioMixer {
public:
  enum class Kind { OneShot, Play, Stop, Pause, Resume, SetMute, SetVolume, SetLoop };

  // One call as the mixer saw it. `volume` is the gain the sound would get (the
  // source's volume, times the scale for a one-shot; the new value for SetVolume);
  // `muted` is the source's mute at that moment (the new value for SetMute).
  struct Event {
    Kind kind;
    AudioSourceId source;
    AudioClipPtr clip;  // OneShot and Play only
    float volume;
    bool muted;
    std::string_view clipName() const { return clip ? std::string_view(clip->name) : std::string_view(); }
  };

  // A source as the mixer holds it now.
  struct SourceState {
    AudioClipPtr clip;     // the clip last played, kept after it ends
    double position = 0;   // seconds into `clip`
    bool playing = false;  // started and not ended or stopped (also while paused)
    bool paused = false;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    size_t oneShots = 0;  // one-shots still sounding
  };

  void PlayOnce(AudioSourceId source, const AudioClipPtr& clip, float volumeScale) override;
  void Play(AudioSourceId source, const AudioClipPtr& clip) override;
  void Stop(AudioSourceId source) override;
  void Pause(AudioSourceId source) override;
  void Resume(AudioSourceId source) override;
  void SetMute(AudioSourceId source, bool mute) override;
  void SetVolume(AudioSourceId source, float volume) override;
  void SetLoop(AudioSourceId source, bool loop) override;
  bool IsPlaying(AudioSourceId source) const override;
  double Time(AudioSourceId source) const override;
  void Update(float realDeltaSeconds) override;
  void Release(AudioSourceId source) override;

  const std::vector<Event>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // How many recorded calls of a kind name the clip.
  size_t Count(Kind kind, std::string_view clipName) const;
  SourceState state(AudioSourceId source) const;

  // A long headless run keeps only the latest calls: past this many, the older half goes.
  size_t historyLimit = 8192;

private:
  struct OneShot {
    AudioClipPtr clip;
    double position = 0;
    bool paused = false;
  };
  struct Channel {
    AudioSourceId id = 0;
    AudioClipPtr clip;
    double position = 0;
    bool playing = false;
    bool paused = false;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    std::vector<OneShot> oneShots;
  };

  Channel& Get(AudioSourceId source);
  const Channel* Find(AudioSourceId source) const;
  void Record(Kind kind, const Channel& channel, const AudioClipPtr& clip, float volume);
  static void AdvanceClip(Channel& channel, double dt);

  std::vector<Channel> channels_;
  std::vector<Event> events_;
};

}  // namespace engine
