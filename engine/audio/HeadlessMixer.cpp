/*
 * Simulates playback by counting seconds instead of producing sound. The control calls look up or
 * create a channel for their source through Get, append an event to the history and change the
 * channel; Update then moves the clocks of playing clips and one-shots and drops what has ended.
 * Queries go through Find, so asking about an unknown source creates nothing. Update and Release
 * leave no event.
 */
#include "engine/audio/HeadlessMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double Seconds(const AudioClip& clip) { return static_cast<double>(clip.sampleCount()) / AudioClip::kSampleRate; }
}  // namespace

HeadlessMixer::Channel& HeadlessMixer::Get(AudioSourceId source) {
  for (auto& c : channels_)
    if (c.id == source) return c;
  channels_.push_back({});
  channels_.back().id = source;
  return channels_.back();
}

const HeadlessMixer::Channel* HeadlessMixer::Find(AudioSourceId source) const {
  for (const auto& c : channels_)
    if (c.id == source) return &c;
  return nullptr;
}

void HeadlessMixer::Record(Kind kind, const Channel& channel, const AudioClipPtr& clip, float volume) {
  // The whole history at the first call, so a long run's sounds allocate nothing later.
  if (events_.capacity() == 0 && historyLimit > 0) events_.reserve(historyLimit);
  // Dropping half at once keeps the shifting rare: at 8192 events 4097 go and 4095 stay. The extra
  // 1 matters for a limit of 1, where half would round to nothing. A limit of 0 keeps everything.
  if (historyLimit > 0 && events_.size() >= historyLimit)
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(events_.size() / 2 + 1));
  events_.push_back({kind, channel.id, clip, volume, channel.mute});
}

void HeadlessMixer::PlayOnce(AudioSourceId source, const AudioClipPtr& clip, float volumeScale) {
  Channel& c = Get(source);
  Record(Kind::OneShot, c, clip, c.volume * volumeScale);
  // Only a clip with samples becomes a one-shot, because Update dereferences it; the call is
  // recorded either way.
  if (clip && clip->sampleCount() > 0) c.oneShots.push_back({clip});
}

void HeadlessMixer::Play(AudioSourceId source, const AudioClipPtr& clip) {
  Channel& c = Get(source);
  Record(Kind::Play, c, clip, c.volume);
  c.clip = clip;
  c.position = 0;
  c.paused = false;
  // An empty clip ends as soon as it starts.
  c.playing = clip && clip->sampleCount() > 0;
}

void HeadlessMixer::Stop(AudioSourceId source) {
  Channel& c = Get(source);
  Record(Kind::Stop, c, nullptr, c.volume);
  c.playing = false;
  c.paused = false;
  c.position = 0;
  c.oneShots.clear();
}

void HeadlessMixer::Pause(AudioSourceId source) {
  Channel& c = Get(source);
  Record(Kind::Pause, c, nullptr, c.volume);
  if (c.playing) c.paused = true;
  // One-shots carry their own flag, so one started after this call plays on even while the main
  // clip is paused.
  for (auto& s : c.oneShots) s.paused = true;
}

void HeadlessMixer::Resume(AudioSourceId source) {
  Channel& c = Get(source);
  Record(Kind::Resume, c, nullptr, c.volume);
  c.paused = false;
  for (auto& s : c.oneShots) s.paused = false;
}

void HeadlessMixer::SetMute(AudioSourceId source, bool mute) {
  Channel& c = Get(source);
  // Set before recording, since Record reads the mute from the channel and must see the new value.
  c.mute = mute;
  Record(Kind::SetMute, c, nullptr, c.volume);
}

void HeadlessMixer::SetVolume(AudioSourceId source, float volume) {
  Channel& c = Get(source);
  c.volume = volume;
  Record(Kind::SetVolume, c, nullptr, volume);
}

void HeadlessMixer::SetLoop(AudioSourceId source, bool loop) {
  Channel& c = Get(source);
  c.loop = loop;
  Record(Kind::SetLoop, c, nullptr, c.volume);
}

bool HeadlessMixer::IsPlaying(AudioSourceId source) const {
  const Channel* c = Find(source);
  return c && c->playing && !c->paused;
}

double HeadlessMixer::Time(AudioSourceId source) const {
  const Channel* c = Find(source);
  return c && c->playing ? c->position : 0.0;
}

void HeadlessMixer::AdvanceClip(Channel& c, double dt) {
  // Play sets `playing` only for a clip with samples, so past this check the clip exists and its
  // length is above 0.
  if (!c.playing || c.paused) return;
  const double length = Seconds(*c.clip);
  c.position += dt;
  if (c.position < length) return;
  if (c.loop) {
    // Keeps the overshoot, even over several rounds: a 0.5 s clip at 0.4 s with a 1.3 s frame
    // reaches 1.7 and lands at 0.2.
    c.position = std::fmod(c.position, length);
  } else {
    c.playing = false;
    c.position = 0;
  }
}

void HeadlessMixer::Update(float realDeltaSeconds) {
  const double dt = std::max(0.0f, realDeltaSeconds);
  for (auto& c : channels_) {
    // Muted sources advance like the others: mute only silences.
    AdvanceClip(c, dt);
    for (auto& s : c.oneShots)
      if (!s.paused) s.position += dt;
    std::erase_if(c.oneShots, [](const OneShot& s) { return s.position >= Seconds(*s.clip); });
  }
}

void HeadlessMixer::Release(AudioSourceId source) {
  // The recorded events stay; a later control call with this id starts from a fresh channel at
  // volume 1.
  std::erase_if(channels_, [&](const Channel& c) { return c.id == source; });
}

size_t HeadlessMixer::Count(Kind kind, std::string_view clipName) const {
  return static_cast<size_t>(std::count_if(events_.begin(), events_.end(),
                                           [&](const Event& e) { return e.kind == kind && e.clipName() == clipName; }));
}

HeadlessMixer::SourceState HeadlessMixer::state(AudioSourceId source) const {
  const Channel* c = Find(source);
  if (!c) return {};
  return {c->clip, c->position, c->playing, c->paused, c->volume, c->mute, c->loop, c->oneShots.size()};
}

}  // namespace engine
