#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// NaN reads as silence rather than travelling into a backend.
float Unit(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }
}  // namespace

// A source torn down without OnDestroy (never the case in a scene, but cheap to cover)
// must not leave a dangling pointer in the system.
AudioSource::~AudioSource() { AudioSource::OnDestroy(); }

void AudioSource::OnFirstWake() { EnsureRegistered(); }

void AudioSource::EnsureRegistered() {
  if (!system_) id_ = scene().System<AudioSystem>().Register(*this);
}

void AudioSource::OnSleep() {
  if (system_) system_->mixer().Stop(id_);
}

void AudioSource::OnDestroy() {
  if (!system_) return;
  system_->mixer().Release(id_);
  system_->Unregister(*this);
}

void AudioSource::SyncSettings(AudioMixer& mixer) {
  const float v = Unit(volume);
  if (v != applied_.volume) mixer.SetVolume(id_, applied_.volume = v);
  if (mute != applied_.mute) mixer.SetMute(id_, applied_.mute = mute);
  if (loop != applied_.loop) mixer.SetLoop(id_, applied_.loop = loop);
}

AudioMixer* AudioSource::ReadyMixer(const char* operation) {
  if (!object().liveInTree()) {
    scene().log.Debug(std::string("AudioSource.") + operation + " refused: '" + object().name + "' is inactive");
    return nullptr;
  }
  // A sibling's OnFirstWake may call in before this source's own OnFirstWake has run.
  EnsureRegistered();
  AudioMixer& mixer = system_->mixer();
  SyncSettings(mixer);
  return &mixer;
}

void AudioSource::Play() {
  if (!clip) {
    scene().log.Error("AudioSource.Play on '" + object().name + "' without a clip");
    return;
  }
  if (AudioMixer* mixer = ReadyMixer("Play")) mixer->Play(id_, clip);
}

void AudioSource::PlayOnce(const AudioClipPtr& oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    scene().log.Error("AudioSource.PlayOnce on '" + object().name + "' without a clip");
    return;
  }
  if (AudioMixer* mixer = ReadyMixer("PlayOnce")) mixer->PlayOnce(id_, oneShotClip, Unit(volumeScale));
}

// Nothing plays on an inactive object, so these have nothing to do there.
void AudioSource::Stop() {
  if (system_ && object().liveInTree()) system_->mixer().Stop(id_);
}

void AudioSource::Pause() {
  if (system_ && object().liveInTree()) system_->mixer().Pause(id_);
}

void AudioSource::UnPause() {
  if (!system_ || !object().liveInTree()) return;
  // Settings changed while paused apply from the first resumed sample.
  if (AudioMixer* mixer = ReadyMixer("UnPause")) mixer->Resume(id_);
}

bool AudioSource::isPlaying() const { return system_ && system_->mixer().IsPlaying(id_); }

float AudioSource::time() const { return system_ ? static_cast<float>(system_->mixer().Time(id_)) : 0.0f; }

}  // namespace engine
