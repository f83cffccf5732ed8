/*
 * Takes over the name and samples by move and derives the length: 22050 samples last 0.5 seconds.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, std::vector<int16_t> samples)
    : name(std::move(clipName)), samples_(std::move(samples)) {}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(samples_.size()) / kSampleRate); }

}  // namespace engine
