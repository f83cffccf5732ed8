// Cost of the frame loop itself: idle components and suspended frame tasks.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The empty override still gives the loop an Update to call, so a frame's time is the cost of
// reaching the component, not of work done in it.
class Idle : public Component {
public:
  void Update() override {}
};

class Waiter : public Component {
public:
  // At 1/30 s a frame, 1e9 s is about 3e10 frames away, so the task stays suspended for the whole
  // run.
  static Task Wait() { co_await Seconds(1e9f); }
  static Task Tick() {
    // Never finishes: each resume goes straight back to waiting, so one task costs one resume a
    // frame.
    for (;;) co_await NextFrame();
  }
};

// Call after the timed loop, with `before` read just ahead of it; otherwise warm-up allocations
// are spread over the measured frames.
void ReportAllocations(benchmark::State& state, size_t before) {
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                                                      static_cast<double>(state.iterations()));
}

void BM_FrameWithIdleComponents(benchmark::State& state) {
  Scene scene;
  FrameLoop loop(scene);
  for (int i = 0; i < state.range(0); ++i) scene.CreateObject("idle")->Add<Idle>();
  for (int i = 0; i < 3; ++i) loop.Frame(1.0f / 30);  // Start runs, lists settle
  const size_t before = bench_support::Allocations();
  for (auto _ : state) loop.Frame(1.0f / 30);
  ReportAllocations(state, before);
  // Inverted rate: loop time / (iterations x components), so a 5 us frame over 1000 components
  // shows as 5n. The loop's fixed cost is included.
  state.counters["ns/component"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

void BM_FrameWithSuspendedTasks(benchmark::State& state) {
  Scene scene;
  FrameLoop loop(scene);
  Waiter* w = scene.CreateObject("waiters")->Add<Waiter>();
  for (int i = 0; i < state.range(0); ++i) w->StartTask(state.range(1) ? Waiter::Tick() : Waiter::Wait());
  for (int i = 0; i < 3; ++i) loop.Frame(1.0f / 30);
  const size_t before = bench_support::Allocations();
  for (auto _ : state) loop.Frame(1.0f / 30);
  ReportAllocations(state, before);
}
// 200 tasks waiting on a long timer, and 200 resumed every frame.
BENCHMARK(BM_FrameWithSuspendedTasks)->Args({200, 0})->Args({200, 1});

}  // namespace

BENCHMARK_MAIN();
