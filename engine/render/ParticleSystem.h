#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Glowing particles drawn as additive camera-facing squares, driven by activation: with
// `playOnWake` the system plays each time its object becomes active (a burst, then a
// stream while it plays) and deactivation ends it and clears its particles.
//
// Playing takes effect in the frame's animation phase, after the frame's tasks: the
// burst leaves from where the object is by then, with the fields as they are by then, so
// code that activates an effect and then places or tunes it in the same frame gets what
// it set. Particles live in world space: once emitted they no longer follow the object.
// They advance with the scaled frame time, so a paused game freezes them. The pool holds
// `maxParticles`; emission past it is dropped, and nothing is allocated once the pool is made.
class ParticleSystem : public Component {
public:
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
  };

  // Emission
  int maxParticles = 100;
  int burstCount = 20;  // emitted at once when playing starts
  float rate = 0;       // particles a second while playing
  float duration = 0;   // seconds the stream runs after Play; 0: until Stop
  bool playOnWake = true;
  float radius = 0;    // units: emitted from within a sphere around the object
  float spread = 180;  // degrees: half-angle of the cone around forward (180: all around)

  // Each particle
  float minLifetime = 0.4f, maxLifetime = 0.8f;   // seconds
  float minSpeed = 2.0f, maxSpeed = 6.0f;         // units a second
  glm::vec3 gravity{0.0f};                        // units a second squared, world space
  float startSize = 0.6f, endSize = 0.1f;         // units, over the particle's life
  glm::vec4 startColor{1.0f, 0.85f, 0.4f, 1.0f};  // rgba over life; additive, so alpha is brightness
  glm::vec4 endColor{1.0f, 0.3f, 0.1f, 0.0f};
  uint32_t seed = 0;  // 0: each system gets its own

  void Play();   // starts emitting again: the burst at the next step, then the stream
  void Stop();   // no more emission; live particles run out their lives
  void Clear();  // removes every live particle
  bool isEmitting() const { return emitting_; }
  bool isPlaying() const { return emitting_ || !particles_.empty(); }

  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  float SizeOf(const Particle& p) const;
  glm::vec4 ColorOf(const Particle& p) const;

  // Ages, moves and emits by `dt` seconds. The scene's RenderWorld calls it each frame.
  void Simulate(float dt);
  // Emits `count` particles now, from where the object is, playing or not.
  void Emit(int count);

  void OnWake() override;
  void OnSleep() override;
  ~ParticleSystem() override;

private:
  friend class RenderWorld;
  float NextFloat();  // [0, 1)
  void Reserve();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool burstDue_ = false;  // Play was called: the next step emits the burst
  float playTime_ = 0;     // seconds since Play
  float emitCarry_ = 0;    // fractional particles owed by the stream
  uint32_t rngState_ = 0;
  int worldIndex_ = -1;
};

}  // namespace engine
