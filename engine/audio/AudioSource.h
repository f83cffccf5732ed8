#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

// Plays clips for the object it sits on, through the scene's mixer (AudioSystem).
//
// The fields are read when the source calls the mixer and once at the start of every
// frame, so a change to `mute` or `volume` reaches a sound that is already playing by the
// next frame, and a sound started right after the change at once. A new `clip` sounds
// at the next Play().
//
// Deactivating the object stops the clip and the one-shots; activating it again does
// not resume them. Plays on an inactive object are refused. The `enabled` flag does not
// matter here: like elsewhere in the engine it only gates per-frame calls.
class AudioSource : public Component {
public:
  AudioSource() = default;
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1;   // clamped to [0, 1] when applied
  bool mute = false;  // silences without stopping: positions keep advancing
  bool loop = false;  // the clip starts over at its end instead of ending

  // Plays `clip` from the start, replacing whatever clip played (one-shots keep going).
  void Play();
  void Stop();     // the clip and the one-shots
  void Pause();    // holds the clip and the one-shots where they are
  void UnPause();  // continues from where Pause held them
  // Mixes `oneShotClip` on top of whatever the source plays, at volume times
  // `volumeScale` (clamped to [0, 1]). Pause, Stop and deactivation reach it too.
  void PlayOnce(const AudioClipPtr& oneShotClip, float volumeScale = 1);

  bool isPlaying() const;  // the clip sounds: started, not paused, not ended
  float time() const;      // seconds into the clip; 0 when stopped

  AudioSourceId id() const { return id_; }  // 0 until the object first becomes active

  void OnFirstWake() override;
  void OnSleep() override;
  void OnDestroy() override;

private:
  friend class AudioSystem;
  struct Applied {
    float volume = 1;
    bool mute = false;
    bool loop = false;
  };

  // Sends the fields that changed since the mixer last heard of them.
  void SyncSettings(AudioMixer& mixer);
  void EnsureRegistered();
  AudioMixer* ReadyMixer(const char* operation);

  AudioSystem* system_ = nullptr;
  AudioSourceId id_ = 0;
  Applied applied_;
};

}  // namespace engine
