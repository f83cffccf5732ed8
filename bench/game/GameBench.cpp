// Whole-game costs on the real scene, headless: the boot, and a frame of play with every
// pool in use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "bench/game/BusyStage.h"
#include "bench/game/FullPools.h"
#include "bench/support/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace {

constexpr float kFrame = 1.0f / 30;

// CPU time of building the scene and running every frame of the boot.
void BM_Boot(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state) {
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    auto handles = game::GameScene::Build(scene);
    while (!handles.uiMaster->boot->finished()) {
      loop.Frame(kFrame);
      ++frames;
    }
    benchmark::DoNotOptimize(handles.gameMaster);
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Boot)->Unit(benchmark::kMillisecond);

// A frame of play with all 42 robots, 49 bullets and 3 boss bullets handed out.
void BM_PlayFrameWithFullPools(benchmark::State& state) {
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  auto handles = game::GameScene::Build(scene);
  while (!handles.uiMaster->boot->finished()) loop.Frame(kFrame);
  handles.gameMaster->StartGame();
  auto* rm = game::ResourceManager::Instance();
  bench::FillPools(*rm);
  const glm::quat none(1, 0, 0, 0);
  for (int i = 0; i < 3; ++i) rm->SpawnBossBullet({0, 1, 30.0f + i}, none);
  for (int i = 0; i < 10; ++i) loop.Frame(kFrame);
  const size_t before = bench_support::Allocations();
  for (auto _ : state) loop.Frame(kFrame);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                                                      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayFrameWithFullPools)->Unit(benchmark::kMicrosecond);

// Play at a given stage's spawn table (bench::StartBusyStage). Each frame is timed on its
// own, for its median and p95.
// Arguments: the stage (24, the table's last record, is its peak), and 0 to stop following
// turns between physics steps, to measure what following them costs.
void BM_Stage(benchmark::State& state) {
  engine::Scene scene(5);
  engine::FrameLoop loop(scene);
  auto h = game::GameScene::Build(scene);
  if (state.range(1) == 0) scene.System<engine::PhysicsWorld>().turnTolerance = 1e9f;
  while (!h.uiMaster->boot->finished()) loop.Frame(kFrame);
  bench::StartBusyStage(h, static_cast<int>(state.range(0)));
  for (int i = 0; i < 300; ++i) loop.Frame(kFrame);
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  const size_t before = bench_support::Allocations();
  bench_support::TraceAllocations(true);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    loop.Frame(kFrame);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  bench_support::TraceAllocations(false);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                                                      static_cast<double>(state.iterations()));
  state.counters["points"] = h.gameMaster->scorePlayer();
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}
BENCHMARK(BM_Stage)
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({20, 1})
    ->Args({24, 1})
    ->Args({24, 0})
    ->ArgNames({"stage", "turns"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
