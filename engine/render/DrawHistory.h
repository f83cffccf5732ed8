#pragma once
#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

namespace engine {

// The last few seconds of what the scene drew, kept so that they can be shown again.
// While recording, each frame's picture is captured at the frame's end, once its late
// per-frame calls have placed everything. All of it is allocated when recording first
// starts; from then on a frame reuses the storage of the oldest one and allocates nothing.
// At most `samplesPerSecond` pictures are kept per second of scaled time: a frame that
// comes sooner after the one before replaces the newest, so the newest is always the
// latest frame.
class DrawHistory : public SceneSystem {
public:
  struct Limits {
    float seconds = 3.0f;
    int samplesPerSecond = 30;
    size_t items = 256;  // meshes a frame; a busy fight shows under a hundred
    size_t particles = 1024;
    size_t views = 4;
  };

  explicit DrawHistory(Scene& scene) : scene_(scene) {}

  // Allocates on first use with `limits` (later calls keep the first ones) and records.
  void Start(const Limits& limits);
  void Start();
  void Stop() { recording_ = false; }
  bool recording() const { return recording_; }
  // Forgets every kept picture (the storage stays).
  void Forget();

  void OnBeforeRender() override;

  size_t size() const { return count_; }
  size_t capacity() const { return frames_.size(); }
  // 0 is the oldest kept picture, size() - 1 the newest.
  const DrawList& at(size_t i) const { return frames_[(first_ + i) % frames_.size()]; }
  const Limits& limits() const { return limits_; }

  // While set, a backend draws this instead of the live world.
  const DrawList* shown = nullptr;

private:
  DrawList& Slot(size_t i) { return frames_[(first_ + i) % frames_.size()]; }
  DrawList& NextSlot();

  Scene& scene_;
  Limits limits_;
  std::vector<DrawList> frames_;
  size_t first_ = 0;
  size_t count_ = 0;
  bool recording_ = false;
};

}  // namespace engine
