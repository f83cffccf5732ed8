#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/scene/Scene.h"

namespace engine {

class AudioSource;

// The scene's audio service: holds the mixer every source plays through (the headless
// mixer until a backend installs its own) and, at the start of each frame, brings the
// sources' settings to the mixer and lets it advance by the real frame time.
class AudioSystem : public SceneSystem {
public:
  explicit AudioSystem(Scene& scene);
  ~AudioSystem() override;

  void OnFrameBegin() override;

  AudioMixer& mixer() { return *mixer_; }
  // The default mixer, while it is the one installed; nullptr once a backend's is.
  HeadlessMixer* headless() { return dynamic_cast<HeadlessMixer*>(mixer_.get()); }
  // Installs a backend's mixer (nullptr: a fresh headless one). Meant for start-up (the
  // window's opens a few frames in): the sources' settings are sent again and a clip that
  // sounds in the old mixer starts over in the new one; one-shots end with the old one.
  void SetMixer(std::unique_ptr<AudioMixer> mixer);

  static AudioSystem& Current();

private:
  friend class AudioSource;
  AudioSourceId Register(AudioSource& source);
  void Unregister(AudioSource& source);

  Scene& scene_;
  std::unique_ptr<AudioMixer> mixer_;
  std::vector<AudioSource*> sources_;
  AudioSourceId nextId_ = 1;
};

}  // namespace engine
