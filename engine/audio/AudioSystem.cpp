#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene) : scene_(scene), mixer_(std::make_unique<HeadlessMixer>()) {}

AudioSystem::~AudioSystem() {
  // A source may be destroyed after the system; with the pointer cleared, its OnDestroy returns
  // early instead of reaching for a mixer that is gone.
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::OnFrameBegin() {
  for (AudioSource* s : sources_) s->SyncSettings(*mixer_);
  mixer_->Update(scene_.time.realDeltaTime);
}

void AudioSystem::SetMixer(std::unique_ptr<AudioMixer> mixer) {
  const std::unique_ptr<AudioMixer> old = std::move(mixer_);
  mixer_ = mixer ? std::move(mixer) : std::make_unique<HeadlessMixer>();
  // The new mixer starts every source at its defaults; the next sync sends the rest. A
  // clip sounding in the old one starts over in the new one, as it is set.
  for (AudioSource* s : sources_) {
    s->applied_ = {};
    if (!old || !s->clip || !old->IsPlaying(s->id())) continue;
    s->SyncSettings(*mixer_);
    mixer_->Play(s->id(), s->clip);
  }
}

AudioSourceId AudioSystem::Register(AudioSource& source) {
  source.system_ = this;
  source.applied_ = {};
  sources_.push_back(&source);
  return nextId_++;
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, &source);
  source.system_ = nullptr;
}

AudioSystem& AudioSystem::Current() {
  Scene* scene = Scene::Current();
  assert(scene && "AudioSystem::Current() needs a running scene");
  return scene->System<AudioSystem>();
}

}  // namespace engine
