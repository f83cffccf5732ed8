// The physics workload used to compare engines, shared by its benchmark and its test: N
// spinning unit boxes drift down a 420-unit track and wrap round, every box a trigger,
// beside 200 components with a trivial per-frame update. Every contact transition is
// counted on both of its boxes; over the 900 frames after 60 of warm-up an engine that gets
// the contacts exactly right counts 6/6 enters/exits at 110 boxes, 1602/1596 at 1,000 and
// 156284/156252 at 10,000 (a double-precision reference).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <vector>

#include "engine/physics/BoxBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameLoop.h"

namespace workload {

constexpr double kTrack = 420.0;  // units of z before a box wraps round
constexpr double kDrift = 8.0;    // units a second, towards -z
constexpr float kFrame = 1.0f / 30;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 900;
constexpr int kIdleComponents = 200;

// Transitions within this of touching (in double precision) are where a float engine may
// differ from the reference: float spacing at z = 420.
constexpr double kNearTouching = 3e-5;  // world units

// s = (s * 1103515245 + 12345) mod 2^31, u = s / 2^31, drawn after each advance.
class Lcg {
public:
  double Next() {
    state_ = (state_ * 1103515245u + 12345u) % (1u << 31);
    return static_cast<double>(state_) / static_cast<double>(1u << 31);
  }

private:
  uint64_t state_ = 12345;
};

// A box's state, kept in doubles: only the placements handed to the engine are rounded.
struct Box {
  engine::Transform* transform;  // null where no engine plays the box
  double x, z;
  double angle;  // radians about +y
  double spin;   // radians a second
};

// The boxes as the seed draws them, in order.
inline std::vector<Box> DrawBoxes(int count) {
  Lcg random;
  std::vector<Box> boxes(static_cast<size_t>(count));
  for (Box& b : boxes) {
    b.transform = nullptr;
    b.x = -10.0 + 20.0 * random.Next();
    b.z = kTrack * random.Next();
    b.angle = 2.0 * std::numbers::pi * random.Next();
    b.spin = random.Next() - 0.5;
  }
  return boxes;
}

// One frame's drift, wrap and turn.
inline void Advance(Box& b) {
  const double dt = 1.0 / 30;  // every frame is one 30th of a second
  b.z -= kDrift * dt;
  if (b.z < 0.0) b.z += kTrack;
  b.angle += b.spin * dt;
}

// How far apart two of the workload's boxes stand, in double precision (negative: they
// overlap). They turn about y only and share their height, so the separating axes are the
// boxes' x and z axes.
inline double Separation(const Box& a, const Box& b) {
  double most = -1e300;
  for (const Box* own : {&a, &b}) {
    const double turn = (own == &a ? b.angle : a.angle) - own->angle;
    const double otherRadius = 0.5 * (std::abs(std::cos(turn)) + std::abs(std::sin(turn)));
    for (const bool alongZ : {false, true}) {
      const double nx = alongZ ? std::sin(own->angle) : std::cos(own->angle);
      const double nz = alongZ ? std::cos(own->angle) : -std::sin(own->angle);
      most = std::max(most, std::abs((b.x - a.x) * nx + (b.z - a.z) * nz) - 0.5 - otherRadius);
    }
  }
  return most;
}

class TransitionCounter : public engine::Component {
public:
  void OnContactEnter(engine::SceneObject& other) override {
    ++enters;
    nearEnters += Near(other);
  }
  void OnContactExit(engine::SceneObject& other) override {
    ++exits;
    nearExits += Near(other);
  }
  int64_t enters = 0;
  int64_t exits = 0;
  // Only when asked: the transitions of pairs within kNearTouching of touching.
  const std::vector<Box>* boxes = nullptr;
  size_t index = 0;
  int64_t nearEnters = 0;
  int64_t nearExits = 0;

private:
  bool Near(engine::SceneObject& other) const {
    if (!boxes) return false;
    const auto* counter = other.Find<TransitionCounter>();
    return std::abs(Separation((*boxes)[index], (*boxes)[counter->index])) < kNearTouching;
  }
};

class Idle : public engine::Component {
public:
  void Update() override { acc += 0.5f * scene().time.deltaTime; }
  float acc = 0.0f;
};

// Moves every box once a frame; its state is kept in doubles so that only the placements
// handed to the engine are rounded.
class Drift : public engine::Component {
public:
  void Update() override {
    for (Box& b : boxes) {
      Advance(b);
      Place(b);
    }
  }
  static void Place(const Box& b) {
    b.transform->localPosition = glm::vec3(static_cast<float>(b.x), 1.0f, static_cast<float>(b.z));
    b.transform->localRotation = glm::angleAxis(static_cast<float>(b.angle), glm::vec3(0, 1, 0));
  }
  std::vector<Box> boxes;
};

struct Counts {
  int64_t enters = 0;
  int64_t exits = 0;
  int64_t nearEnters = 0;
  int64_t nearExits = 0;
};

// The workload's scene, built as the workload says; Frame() plays one 30th of a second.
class DriftingBoxes {
public:
  DriftingBoxes(int count, bool judgeNearTouching) {
    drift_ = scene.CreateObject("drift")->Add<Drift>();
    drift_->boxes.reserve(static_cast<size_t>(count));  // the counters point into it
    for (Box b : DrawBoxes(count)) {
      engine::SceneObject* object = scene.CreateObject("box");
      b.transform = &object->transform;
      Drift::Place(b);
      engine::BoxBody* body = object->Add<engine::BoxBody>();
      body->size = glm::vec3(1.0f);
      body->isTrigger = true;
      TransitionCounter* counter = object->Add<TransitionCounter>();
      counter->index = drift_->boxes.size();
      if (judgeNearTouching) counter->boxes = &drift_->boxes;
      counters_.push_back(counter);
      drift_->boxes.push_back(b);
    }
    for (int i = 0; i < kIdleComponents; ++i) scene.CreateObject("idle")->Add<Idle>();
  }

  void Frame() { loop.Frame(kFrame); }
  void WarmUp() {
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    // The counts are of the measured frames.
    for (TransitionCounter* c : counters_) c->enters = c->exits = c->nearEnters = c->nearExits = 0;
  }
  Counts counts() const {
    Counts total;
    for (const TransitionCounter* c : counters_) {
      total.enters += c->enters;
      total.exits += c->exits;
      total.nearEnters += c->nearEnters;
      total.nearExits += c->nearExits;
    }
    return total;
  }
  engine::PhysicsWorld& world() { return scene.System<engine::PhysicsWorld>(); }
  // The object of the box drawn `index`th.
  engine::SceneObject& box(size_t index) const { return counters_[index]->object(); }

  engine::Scene scene;
  engine::FrameLoop loop{scene};

private:
  Drift* drift_ = nullptr;
  std::vector<TransitionCounter*> counters_;
};

}  // namespace workload
