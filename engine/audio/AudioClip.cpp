/*
 * Builds clips that own their samples or only view them, and derives length from the count: 22050
 * samples last 0.5 seconds.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, std::vector<int16_t> samples)
    : name(std::move(clipName)), owned_(std::move(samples)) {}

AudioClip::AudioClip(std::string clipName, std::span<const int16_t> kept) : name(std::move(clipName)), kept_(kept) {}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(sampleCount()) / kSampleRate); }

}  // namespace engine
