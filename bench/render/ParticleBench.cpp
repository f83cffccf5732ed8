// Cost of stepping the game's particle load: ten streaming systems holding ~500 particles.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

namespace {

void BM_ParticleFrame(benchmark::State& state) {
  Scene scene;
  FrameLoop loop(scene);
  for (int i = 0; i < state.range(0); ++i) {
    auto* p = scene.CreateObject("effect")->Add<ParticleSystem>();
    p->rate = 100;  // with 0.4 to 0.6 s lives: about 50 alive
    p->minLifetime = 0.4f;
    p->maxLifetime = 0.6f;
    // At 100 a second and at most 0.6 s of life, about 60 are alive at the peak, so a cap of 64
    // leaves the rate in charge of the load.
    p->maxParticles = 64;
    p->gravity = {0, -9.8f, 0};
  }
  // Two seconds of game time, over three times the longest life, so births and deaths balance
  // before anything is counted.
  for (int i = 0; i < 60; ++i) loop.Frame(1.0f / 30);
  size_t alive = 0;
  for (auto* p : scene.System<RenderWorld>().particleSystems()) alive += p->particleCount();
  // Read after the warm-up, so building the scene and filling the systems stay out of
  // allocs/frame.
  const size_t before = bench_support::Allocations();
  for (auto _ : state) loop.Frame(1.0f / 30);
  state.counters["particles"] = static_cast<double>(alive);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                                                      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ParticleFrame)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
