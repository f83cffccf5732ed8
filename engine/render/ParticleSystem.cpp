#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

uint32_t MixSeed(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x ? x : 0x9e3779b9U;  // xorshift must not start at 0
}
}  // namespace

// Xorshift step. The top 24 bits are kept because a float holds them exactly, so the largest
// result is 16777215 / 16777216 and 1 is never returned.
float ParticleSystem::NextFloat() {
  uint32_t x = rngState_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rngState_ = x;
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Reserve() {
  const size_t cap = static_cast<size_t>(std::max(maxParticles, 0));
  if (particles_.capacity() < cap) particles_.reserve(cap);
}

// Restarts the burst and the stream's clock but leaves live particles in the pool.
void ParticleSystem::Play() {
  Reserve();
  emitting_ = true;
  burstDue_ = true;
  playTime_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  burstDue_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Reserve();
  if (rngState_ == 0) rngState_ = MixSeed(seed);
  const glm::vec3 origin = transform().position();
  const glm::vec3 forward = glm::normalize(transform().forward());
  // Two axes across forward, for the cone.
  const glm::vec3 helper = std::abs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 side = glm::normalize(glm::cross(helper, forward));
  const glm::vec3 up = glm::cross(forward, side);
  const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  const size_t cap = static_cast<size_t>(std::max(maxParticles, 0));

  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    // Uniform over the spherical cap around forward.
    const float cosTheta = 1.0f - NextFloat() * (1.0f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * kPi * NextFloat();
    const glm::vec3 dir = forward * cosTheta + (side * std::cos(phi) + up * std::sin(phi)) * sinTheta;

    // Written in place: a particle built aside and copied in stalled on the copy.
    Particle& p = particles_.emplace_back();
    p.position = origin;
    if (radius > 0) {
      const glm::vec3 offset(NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1);
      p.position += offset * (radius * std::cbrt(NextFloat()) / std::max(glm::length(offset), 1e-3f));
    }
    p.velocity = dir * (minSpeed + (maxSpeed - minSpeed) * NextFloat());
    p.lifetime = std::max(1e-3f, minLifetime + (maxLifetime - minLifetime) * NextFloat());
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) dt = 0;  // a paused game still shows a burst, frozen
  // One pass: age and move each particle; a dead one takes the last, not yet moved, which
  // is then moved in its place. The survivors end in the order two passes would leave.
  const glm::vec3 pull = gravity * dt;
  Particle* const data = particles_.data();
  size_t count = particles_.size();
  for (size_t i = 0; i < count;) {
    Particle& p = data[i];
    p.age += dt;
    p.velocity += pull;
    p.position += p.velocity * dt;
    if (p.age >= p.lifetime) {
      p = data[--count];
      continue;
    }
    ++i;
  }
  particles_.resize(count);
  if (!emitting_) return;
  if (burstDue_) {
    burstDue_ = false;
    Emit(burstCount);
  }
  if (rate <= 0) {  // a burst alone is emitted all at once
    emitting_ = false;
    return;
  }
  float span = dt;
  if (duration > 0) {
    span = std::min(dt, duration - playTime_);
    if (span <= 0) span = 0;
  }
  playTime_ += dt;
  emitCarry_ += rate * span;
  const int due = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(due);
  Emit(due);
  if (duration > 0 && playTime_ >= duration) emitting_ = false;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startColor + (endColor - startColor) * t;
}

void ParticleSystem::OnWake() {
  scene().System<RenderWorld>().Add(*this);
  if (rngState_ == 0) rngState_ = MixSeed(seed ? seed : scene().System<RenderWorld>().NextParticleSeed());
  if (playOnWake) Play();
}

void ParticleSystem::OnSleep() {
  Stop();
  Clear();
  scene().System<RenderWorld>().Remove(*this);
}

ParticleSystem::~ParticleSystem() {
  if (worldIndex_ >= 0)
    if (auto* world = scene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace engine
