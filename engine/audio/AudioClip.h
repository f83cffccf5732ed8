#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as PCM. The whole game uses one format: signed 16-bit samples,
// mono, 44100 frames a second, native byte order. A backend opens its device in that
// format (converting to stereo itself if the device insists) and can hand the samples
// over as they are. The samples never change after construction, so a backend may keep
// a pointer into them for as long as it holds the clip.
class AudioClip {
public:
  static constexpr int kSampleRate = 44100;  // frames a second
  static constexpr int kChannels = 1;

  AudioClip() = default;
  AudioClip(std::string clipName, std::vector<int16_t> samples);
  // Samples that outlive every clip (the program's own data), used where they are:
  // nothing is copied, and pages never read are never loaded.
  AudioClip(std::string clipName, std::span<const int16_t> kept);

  std::string name;

  std::span<const int16_t> samples() const { return kept_.data() ? kept_ : std::span<const int16_t>(owned_); }
  size_t sampleCount() const { return samples().size(); }
  size_t byteCount() const { return sampleCount() * sizeof(int16_t); }
  float length() const;  // seconds

private:
  std::vector<int16_t> owned_;
  std::span<const int16_t> kept_;
};

// Clips are shared: the scene's clip arrays, the sources and a backend's cached chunk
// all keep the same samples alive.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
