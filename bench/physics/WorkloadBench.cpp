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

class TransitionCounter : public Component {
public:
  void OnContactEnter(SceneObject&) override { ++enters; }
  void OnContactExit(SceneObject&) override { ++exits; }
  int64_t enters = 0;
  int64_t exits = 0;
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
  struct Box {
    Transform* transform;
    double x, z, angle, spin;
  };
  void Update() override {
    const double dt = scene().time.deltaTime;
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
  size_t allocations = 0;
};

Run RunWorkload(int count) {
  Scene scene;
  FrameLoop loop(scene);
  Drift* drift = scene.CreateObject("drift")->AddComponent<Drift>();
  std::vector<TransitionCounter*> counters;
  Lcg random;
  for (int i = 0; i < count; ++i) {
    Drift::Box b{};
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
    drift->boxes.push_back(b);
  }
  for (int i = 0; i < kIdleComponents; ++i) scene.CreateObject("idle")->AddComponent<Idle>();

  Run run;
  for (int i = 0; i < kWarmUpFrames; ++i) loop.Frame(kFrame);
  for (TransitionCounter* c : counters) c->enters = c->exits = 0;  // the counts are of the measured frames
  const size_t before = bench_support::Allocations();
  for (int i = 0; i < kMeasuredFrames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    loop.Frame(kFrame);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    run.frameMicros.push_back(took.count());
  }
  run.allocations = bench_support::Allocations() - before;
  for (const TransitionCounter* c : counters) {
    run.enters += c->enters;
    run.exits += c->exits;
  }
  return run;
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
  return values[at];
}

void Workload(benchmark::State& state) {
  Run run;
  for (auto _ : state) run = RunWorkload(static_cast<int>(state.range(0)));
  state.counters["median_us"] = Quantile(run.frameMicros, 0.5);
  state.counters["p95_us"] = Quantile(run.frameMicros, 0.95);
  state.counters["max_us"] = Quantile(run.frameMicros, 1.0);
  state.counters["enters"] = static_cast<double>(run.enters);
  state.counters["exits"] = static_cast<double>(run.exits);
  state.counters["allocs/frame"] = static_cast<double>(run.allocations) / kMeasuredFrames;
}

void BM_Workload(benchmark::State& state) { Workload(state); }
BENCHMARK(BM_Workload)->Arg(110)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
