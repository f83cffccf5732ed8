// Cost of the animate phase for a crowd of robots: each has a robot-like animator (walk and
// shoot loops with events, flags flipping now and then) and bobs up and down on a chain of
// height tweens. Steady state should allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 30;

struct Robot {
  SceneObject* object = nullptr;
  Animator* animator = nullptr;
  int shots = 0;
  int steps = 0;
  void Up() {
    Tween::MoveY(*object, 3.0f, 1.0f).OnComplete([this] { Down(); });
  }
  void Down() {
    Tween::MoveY(*object, 1.5f, 1.0f).OnComplete([this] { Up(); });
  }
};

AnimatorDefinition RobotAnimator(Robot& r) {
  AnimatorDefinition def;
  def.states = {{.name = "Walk",
                 .length = 1.0f,
                 .loop = true,
                 .events = {{0.25f, [&r] { ++r.steps; }}, {0.75f, [&r] { ++r.steps; }}}},
                {.name = "Shoot", .length = 0.8f, .loop = true, .events = {{0.4f, [&r] { ++r.shots; }}}},
                {.name = "Death", .length = 1.5f}};
  def.transitions = {{.to = "Death", .flag = "Death"},
                     {.from = "Walk", .to = "Shoot", .flag = "Shoot"},
                     {.from = "Shoot", .to = "Walk", .flag = "Shoot", .value = false}};
  return def;
}

struct Crowd {
  Scene scene;
  FrameLoop loop{scene};
  AnimationSystem& anim = scene.System<AnimationSystem>();
  std::vector<Robot> robots;
  int64_t frame = 0;

  Crowd(int count, bool animators, bool tweens) : robots(static_cast<size_t>(count)) {
    for (int i = 0; i < count; ++i) {
      Robot& r = robots[static_cast<size_t>(i)];
      r.object = scene.CreateObject("robot");
      r.object->transform.SetPosition({static_cast<float>(i % 2 ? 4 : -4), 1.5f, static_cast<float>(i)});
      if (animators) r.animator = r.object->Add<Animator>(RobotAnimator(r));
      if (tweens) r.Up();
    }
  }
  // The game flips flags from its own per-frame calls; a few robots do so each frame.
  void FlipSomeFlags() {
    ++frame;
    for (size_t i = 0; i < robots.size(); ++i) {
      Animator* a = robots[i].animator;
      if (a && (frame + static_cast<int64_t>(i)) % 45 == 0) a->SetBool("Shoot", !a->GetBool("Shoot"));
    }
  }
};

void Report(benchmark::State& state, size_t allocationsBefore, int objects) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench_support::Allocations() - allocationsBefore) / frames);
  state.counters["ns/object"] = benchmark::Counter(
      static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0): objects; range(1): 1 animators, 2 tweens, 3 both.
void BM_AnimatePhase(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Crowd crowd(objects, state.range(1) & 1, state.range(1) & 2);
  for (int i = 0; i < 120; ++i) {  // every state, flag flip and tween leg seen once
    crowd.FlipSomeFlags();
    crowd.anim.OnAnimate(kFrame);
  }
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    crowd.FlipSomeFlags();
    crowd.anim.OnAnimate(kFrame);
  }
  Report(state, before, objects);
  benchmark::DoNotOptimize(crowd.robots[0].shots + crowd.robots[0].steps);
}
BENCHMARK(BM_AnimatePhase)->ArgNames({"objects", "kind"})->Args({200, 1})->Args({200, 2})->Args({200, 3});

// The same crowd through whole frames, to see the phase against the rest of the loop.
void BM_FrameWithAnimatedCrowd(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Crowd crowd(objects, true, true);
  for (int i = 0; i < 120; ++i) {
    crowd.FlipSomeFlags();
    crowd.loop.Frame(kFrame);
  }
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    crowd.FlipSomeFlags();
    crowd.loop.Frame(kFrame);
  }
  Report(state, before, objects);
}
BENCHMARK(BM_FrameWithAnimatedCrowd)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
