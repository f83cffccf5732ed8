/*
 * Passes the engine's mixer calls on to functions of the page, naming a source by its id and a
 * clip by a number. Playing a clip first goes through KeyOf, which uploads its samples if the page
 * lacks them and returns the number to play. Volume and mute are kept here for each source and
 * sent together through ApplyGain.
 */
#include "platform/web/WebMixer.h"

extern "C" {  // web-library.js
int bulwark_audio_open(int sampleRate);
void bulwark_audio_clip(double key, const int16_t* samples, int count, int sampleRate);
void bulwark_audio_play(double source, double key);
void bulwark_audio_one_shot(double source, double key, double volumeScale);
void bulwark_audio_stop(double source);
void bulwark_audio_pause(double source);
void bulwark_audio_resume(double source);
void bulwark_audio_gain(double source, double volume, int muted);
void bulwark_audio_loop(double source, int loop);
int bulwark_audio_playing(double source);
double bulwark_audio_time(double source);
void bulwark_audio_release(double source);
}

namespace platform {

bool WebMixer::Open() { return bulwark_audio_open(engine::AudioClip::kSampleRate) != 0; }

// A clip freed and another made at its address is a new clip: the weak pointer tells.
double WebMixer::KeyOf(const engine::AudioClipPtr& clip) {
  auto it = uploaded_.find(clip.get());
  if (it != uploaded_.end() && !it->second.clip.expired()) return it->second.key;
  // Reached for a new address and for one whose old clip has expired. The count only goes up, so a
  // clip at a reused address gets its own key and cannot play the old samples.
  const double key = nextKey_++;
  const auto samples = clip->samples();
  bulwark_audio_clip(key, samples.data(), static_cast<int>(samples.size()), engine::AudioClip::kSampleRate);
  uploaded_[clip.get()] = {clip, key};
  return key;
}

void WebMixer::PlayOnce(engine::AudioSourceId source, const engine::AudioClipPtr& clip, float volumeScale) {
  if (clip) bulwark_audio_one_shot(source, KeyOf(clip), volumeScale);
}
void WebMixer::Play(engine::AudioSourceId source, const engine::AudioClipPtr& clip) {
  ApplyGain(source);
  if (clip)
    bulwark_audio_play(source, KeyOf(clip));
  else
    bulwark_audio_stop(source);
}
void WebMixer::Stop(engine::AudioSourceId source) { bulwark_audio_stop(source); }
void WebMixer::Pause(engine::AudioSourceId source) { bulwark_audio_pause(source); }
void WebMixer::Resume(engine::AudioSourceId source) { bulwark_audio_resume(source); }
void WebMixer::SetMute(engine::AudioSourceId source, bool mute) {
  gains_[source].muted = mute;
  ApplyGain(source);
}
void WebMixer::SetVolume(engine::AudioSourceId source, float volume) {
  gains_[source].volume = volume;
  ApplyGain(source);
}
void WebMixer::SetLoop(engine::AudioSourceId source, bool loop) { bulwark_audio_loop(source, loop); }
bool WebMixer::IsPlaying(engine::AudioSourceId source) const { return bulwark_audio_playing(source) != 0; }
double WebMixer::Time(engine::AudioSourceId source) const { return bulwark_audio_time(source); }
void WebMixer::Release(engine::AudioSourceId source) {
  // A later use of the same id then starts again at volume 1, not muted.
  gains_.erase(source);
  bulwark_audio_release(source);
}
void WebMixer::ApplyGain(engine::AudioSourceId source) {
  // A source not seen before gets an entry here with volume 1 and not muted. The page takes both
  // values at once, so muting at volume 0.3 sends 0.3 with the flag, and unmuting sends 0.3 again.
  const Gain& gain = gains_[source];
  bulwark_audio_gain(source, gain.volume, gain.muted);
}

}  // namespace platform
