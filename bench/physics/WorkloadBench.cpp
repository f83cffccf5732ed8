// The physics workload used to compare engines: N spinning unit boxes drift down a 420-unit
// track and wrap round, every box a trigger, beside 200 components with a trivial per-frame
// update. It reports the frame time (median, p95, max over 900 frames after 60 of warm-up)
// and the contact transitions counted on every box over those 900 frames, which come out
// the same in any engine that gets the contacts exactly right: 6/6 enters/exits at 110
// boxes, 1602/1596 at 1,000 and 156284/156252 at 10,000 (a double-precision reference).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/FrameLoop.h"

using namespace engine;

namespace {

constexpr double kTrack = 420.0;  // units of z before a box wraps round
constexpr double kDrift = 8.0;    // units a second, towards -z
constexpr float kFrame = 1.0f / 30;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 900;
constexpr int kIdleComponents = 200;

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

// Transitions within this of touching (in double precision) are where a float engine may
// differ from the reference: float spacing at z = 420.
constexpr double kNearTouching = 3e-5;  // world units

struct Box {
  Transform* transform;
  double x, z, angle, spin;
};

// How far apart two of the workload's boxes stand, in double precision (negative: they
// overlap). They turn about y only and share their height, so the separating axes are the
// boxes' x and z axes.
double Separation(const Box& a, const Box& b) {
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

class TransitionCounter : public Component {
public:
  void OnContactEnter(SceneObject& other) override {
    ++enters;
    nearEnters += Near(other);
  }
  void OnContactExit(SceneObject& other) override {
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
  bool Near(SceneObject& other) const {
    if (!boxes) return false;
    const auto* counter = other.GetComponent<TransitionCounter>();
    return std::abs(Separation((*boxes)[index], (*boxes)[counter->index])) < kNearTouching;
  }
};

class Idle : public Component {
public:
  void Update() override { acc += 0.5f * scene().time.deltaTime; }
  float acc = 0.0f;
};

// Moves every box once a frame; its state is kept in doubles so that only the placements
// handed to the engine are rounded.
class Drift : public Component {
public:
  void Update() override {
    const double dt = 1.0 / 30;  // every frame is one 30th of a second
    for (Box& b : boxes) {
      b.z -= kDrift * dt;
      if (b.z < 0.0) b.z += kTrack;
      b.angle += b.spin * dt;
      Place(b);
    }
  }
  static void Place(const Box& b) {
    b.transform->localPosition = glm::vec3(static_cast<float>(b.x), 1.0f, static_cast<float>(b.z));
    b.transform->localRotation = glm::angleAxis(static_cast<float>(b.angle), glm::vec3(0, 1, 0));
  }
  std::vector<Box> boxes;
};

struct Run {
  std::vector<double> frameMicros;
  int64_t enters = 0;
  int64_t exits = 0;
  int64_t nearEnters = 0;
  int64_t nearExits = 0;
  size_t allocations = 0;
  size_t unchangedSteps = 0;  // of the measured frames' steps, those that found the world as it was
};

Run RunWorkload(int count, bool judgeNearTouching) {
  Scene scene;
  FrameLoop loop(scene);
  Drift* drift = scene.CreateObject("drift")->AddComponent<Drift>();
  std::vector<TransitionCounter*> counters;
  Lcg random;
  for (int i = 0; i < count; ++i) {
    Box b{};
    b.x = -10.0 + 20.0 * random.Next();
    b.z = kTrack * random.Next();
    b.angle = 2.0 * std::numbers::pi * random.Next();
    b.spin = random.Next() - 0.5;
    SceneObject* object = scene.CreateObject("box");
    b.transform = &object->transform;
    Drift::Place(b);
    BoxBody* body = object->AddComponent<BoxBody>();
    body->size = glm::vec3(1.0f);
    body->isTrigger = true;
    counters.push_back(object->AddComponent<TransitionCounter>());
    counters.back()->index = drift->boxes.size();
    if (judgeNearTouching) counters.back()->boxes = &drift->boxes;
    drift->boxes.push_back(b);
  }
  for (int i = 0; i < kIdleComponents; ++i) scene.CreateObject("idle")->AddComponent<Idle>();

  Run run;
  run.frameMicros.reserve(kMeasuredFrames);  // so the count below is the engine's alone
  for (int i = 0; i < kWarmUpFrames; ++i) loop.Frame(kFrame);
  for (TransitionCounter* c : counters) c->enters = c->exits = 0;  // the counts are of the measured frames
  const size_t before = bench_support::Allocations();
  bench_support::TraceAllocations(true);
  const size_t unchangedBefore = scene.System<PhysicsWorld>().unchangedSteps();
  for (int i = 0; i < kMeasuredFrames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    loop.Frame(kFrame);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    run.frameMicros.push_back(took.count());
  }
  bench_support::TraceAllocations(false);
  run.allocations = bench_support::Allocations() - before;
  run.unchangedSteps = scene.System<PhysicsWorld>().unchangedSteps() - unchangedBefore;
  for (const TransitionCounter* c : counters) {
    run.enters += c->enters;
    run.exits += c->exits;
    run.nearEnters += c->nearEnters;
    run.nearExits += c->nearExits;
  }
  return run;
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
  return values[at];
}

void Workload(benchmark::State& state, bool judgeNearTouching) {
  Run run;
  for (auto _ : state) run = RunWorkload(static_cast<int>(state.range(0)), judgeNearTouching);
  state.counters["median_us"] = Quantile(run.frameMicros, 0.5);
  state.counters["p95_us"] = Quantile(run.frameMicros, 0.95);
  state.counters["max_us"] = Quantile(run.frameMicros, 1.0);
  state.counters["enters"] = static_cast<double>(run.enters);
  state.counters["exits"] = static_cast<double>(run.exits);
  state.counters["allocs/frame"] = static_cast<double>(run.allocations) / kMeasuredFrames;
  state.counters["unchanged_steps"] = static_cast<double>(run.unchangedSteps);
  if (judgeNearTouching) {
    state.counters["near_enters"] = static_cast<double>(run.nearEnters);
    state.counters["near_exits"] = static_cast<double>(run.nearExits);
  }
}

void BM_Workload(benchmark::State& state) { Workload(state, false); }
BENCHMARK(BM_Workload)->Arg(110)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same run, judging every transition in double precision: how many came from pairs
// within kNearTouching of touching, where float rounding decides (its times are not the
// engine's alone).
void BM_WorkloadNearTouching(benchmark::State& state) { Workload(state, true); }
BENCHMARK(BM_WorkloadNearTouching)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
