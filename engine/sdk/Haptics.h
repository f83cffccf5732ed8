#pragma once
#include <cassert>
#include <cstdint>
#include <memory>

#include "engine/scene/Scene.h"

namespace engine {

// A vibration motor. A device without one does nothing, silently: vibration is a
// courtesy, never something the game waits on or reports.
class Haptics {
public:
  virtual ~Haptics() = default;
  // Vibrates for `milliseconds` at `strength` in [0, 1]; a new request replaces one
  // still running.
  virtual void Vibrate(int64_t milliseconds, float strength = 1.0f) = 0;
};

// No motor: remembers what was asked, for tests and headless runs.
class NullHaptics final : public Haptics {
public:
  void Vibrate(int64_t milliseconds, float strength = 1.0f) override {
    ++requestCount;
    lastMilliseconds = milliseconds;
    lastStrength = strength;
  }
  int requestCount = 0;
  int64_t lastMilliseconds = 0;
  float lastStrength = 0;
};

// The scene's vibration service: a null motor until the backend installs its own.
class HapticsSystem : public SceneSystem {
public:
  explicit HapticsSystem(Scene& /*scene*/) : device_(std::make_unique<NullHaptics>()) {}

  bool enabled = true;  // the player's switch: off, nothing reaches the motor

  void Vibrate(int64_t milliseconds, float strength = 1.0f) {
    if (enabled && milliseconds > 0) device_->Vibrate(milliseconds, strength);
  }
  Haptics& device() { return *device_; }
  // The default null motor while it is installed, else nullptr.
  NullHaptics* null() { return dynamic_cast<NullHaptics*>(device_.get()); }
  // nullptr puts a fresh null motor back.
  void SetDevice(std::unique_ptr<Haptics> device) {
    device_ = device ? std::move(device) : std::make_unique<NullHaptics>();
  }

  static HapticsSystem& Current() {
    Scene* scene = Scene::Current();
    assert(scene && "HapticsSystem::Current() needs a running scene");
    return scene->System<HapticsSystem>();
  }

private:
  std::unique_ptr<Haptics> device_;
};

}  // namespace engine
