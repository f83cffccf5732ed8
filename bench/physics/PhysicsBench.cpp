// Cost of one physics step (body sync, pair finding, contact test, contact delivery) at the
// game's load and far beyond it, against testing every pair of the same boxes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// Every actor of the game has a contact handler of some kind.
class ContactCounter : public Component {
public:
  void OnContactEnter(SceneObject&) override { ++enters; }
  void OnContactExit(SceneObject&) override { ++exits; }
  int enters = 0;
  int exits = 0;
};

constexpr float kStep = Time::kFixedDeltaTime;
constexpr int kStepsPerTurn = 50;  // movers turn round every second, so the load stays put

// The game's track, scaled: per 110 bodies about 6 floor tiles 70 long, 30 robots beside the
// track and 70 bullets over it, spread along 420 units of z and x in [-10, 10]; plus the
// player, its shield and two zones. Robots walk at 8 units a second, bullets fly at 20.
class Track {
public:
  explicit Track(int count) {
    const float scale = static_cast<float>(count) / 110.0f;
    const float length = 420.0f * scale;
    std::mt19937 random(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const int tiles = static_cast<int>(6 * scale + 0.5f);
    const int robots = static_cast<int>(30 * scale + 0.5f);
    const int extras = 4;
    const int bullets = count - tiles - robots - extras;

    for (int i = 0; i < tiles; ++i) Add({0, -0.5f, 35.0f + 70.0f * static_cast<float>(i)}, {20, 1, 70});
    const float z0 = length / 2;
    Add({0, 1, z0}, {1, 2, 1});                           // player
    Add({0, 1.5f, z0 + 1}, {3, 3, 0.5f});                 // shield
    Add({0, 0, z0 - 10}, {30, 10, 1})->isTrigger = true;  // clearing zone
    Add({0, 0, z0 + 60}, {30, 10, 1})->isTrigger = true;  // safe zone
    for (int i = 0; i < robots; ++i) {
      const float x = i % 2 ? uniform(-10.5f, -3) : uniform(3, 9);
      Add({x, 1, uniform(0, length)}, {1.5f, 2, 1.5f}, glm::vec3(0, 0, -8));
    }
    for (int i = 0; i < bullets; ++i) {
      const glm::vec3 heading = glm::normalize(glm::vec3(uniform(-1, 1), 0, uniform(-1, 1)));
      Add({uniform(-10, 10), 1.5f, uniform(0, length)}, glm::vec3(0.5f), 20.0f * heading);
    }
  }

  void Move() {
    if (++steps_ % kStepsPerTurn == 0)
      for (glm::vec3& v : velocity_) v = -v;
    for (size_t i = 0; i < movers_.size(); ++i) movers_[i]->transform.localPosition += velocity_[i] * kStep;
  }

  void Step() {
    Move();
    physics.OnFixedStep(kStep);
  }

  Scene scene;
  PhysicsWorld& physics = scene.System<PhysicsWorld>();
  std::vector<BoxBody*> bodies;

private:
  BoxBody* Add(glm::vec3 position, glm::vec3 size, glm::vec3 velocity = glm::vec3(0)) {
    SceneObject* object = scene.CreateObject("body");
    object->transform.localPosition = position;
    BoxBody* body = object->Add<BoxBody>();
    body->size = size;
    object->Add<ContactCounter>();
    bodies.push_back(body);
    if (velocity != glm::vec3(0)) {
      movers_.push_back(object);
      velocity_.push_back(velocity);
    }
    return body;
  }

  std::vector<SceneObject*> movers_;
  std::vector<glm::vec3> velocity_;
  int steps_ = 0;
};

void Report(benchmark::State& state, size_t allocationsBefore, const Track& track) {
  state.counters["allocs/step"] = benchmark::Counter(
      static_cast<double>(bench_support::Allocations() - allocationsBefore) / static_cast<double>(state.iterations()));
  state.counters["contacts"] = static_cast<double>(track.physics.contactCount());
  state.counters["bodies"] = static_cast<double>(track.physics.bodyCount());
}

void Warm(Track& track) {
  track.scene.updateList().RunStarts();  // as the first frame would; steps alone never start components
  for (int i = 0; i < 4 * kStepsPerTurn; ++i) track.Step();  // the lists reach their size
}

void BM_PhysicsStep(benchmark::State& state) {
  Track track(static_cast<int>(state.range(0)));
  Warm(track);
  const size_t before = bench_support::Allocations();
  for (auto _ : state) track.Step();
  Report(state, before, track);
}
BENCHMARK(BM_PhysicsStep)->Arg(110)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every pair of the same boxes: bounds first, then the oriented-box test. No broadphase, no
// delivery: only the tests.
void BM_BruteForceAllPairs(benchmark::State& state) {
  Track track(static_cast<int>(state.range(0)));
  Warm(track);
  const size_t n = track.bodies.size();
  std::vector<OrientedBox> boxes(n);
  std::vector<glm::vec3> mins(n), maxs(n);
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    track.Move();
    for (size_t i = 0; i < n; ++i) {
      boxes[i] = track.bodies[i]->WorldBox();
      boxes[i].Bounds(mins[i], maxs[i]);
    }
    int touching = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        if (glm::all(glm::lessThanEqual(mins[i], maxs[j])) && glm::all(glm::lessThanEqual(mins[j], maxs[i])))
          touching += Overlap(boxes[i], boxes[j]);
    benchmark::DoNotOptimize(touching);
  }
  Report(state, before, track);
}
BENCHMARK(BM_BruteForceAllPairs)->Arg(110)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Pooled objects going in and out of play: each step one bullet is put away and another
// handed out somewhere else.
void BM_PhysicsStepWithPoolChurn(benchmark::State& state) {
  Track track(static_cast<int>(state.range(0)));
  Warm(track);
  std::vector<SceneObject*> pool;
  for (BoxBody* body : track.bodies)
    if (body->size == glm::vec3(0.5f)) pool.push_back(&body->object());
  pool.back()->SetSwitchedOn(false);
  size_t next = 0;
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    SceneObject* out = pool[next];
    SceneObject* in = pool[(next + pool.size() - 1) % pool.size()];
    out->SetSwitchedOn(false);
    in->transform.localPosition.z = out->transform.localPosition.z + 5;
    in->SetSwitchedOn(true);
    next = (next + 1) % pool.size();
    track.Step();
  }
  Report(state, before, track);
}
BENCHMARK(BM_PhysicsStepWithPoolChurn)->Arg(110)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
