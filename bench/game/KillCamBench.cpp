// What the kill-cam's recording costs: keeping a frame's picture with every pool in use,
// and composing the replay's picture from a kept one.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "bench/game/FullPools.h"
#include "bench/support/AllocationCounter.h"
#include "engine/render/DrawHistory.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace {

constexpr float kFrame = 1.0f / 30;

// The game in play with all robots and bullets handed out, its pictures being kept.
struct FullField {
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::DrawHistory* history = nullptr;

  FullField() {
    auto handles = game::GameScene::Build(scene);
    while (!handles.uiMaster->boot->finished()) loop.Frame(kFrame);
    handles.gameMaster->StartGame();
    bench::FillPools(*game::ResourceManager::Instance());
    history = &scene.System<engine::DrawHistory>();
    history->Start();
    for (int i = 0; i < 120; ++i) loop.Frame(kFrame);  // every slot used once
  }
};

void BM_KeepAFramesPicture(benchmark::State& state) {
  FullField field;
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    field.scene.time.time += kFrame;  // each a new picture, so the ring goes round
    field.history->OnBeforeRender();
  }
  const auto n = static_cast<double>(state.iterations());
  const engine::DrawList& newest = field.history->at(field.history->size() - 1);
  state.counters["allocations/frame"] = static_cast<double>(bench_support::Allocations() - before) / n;
  state.counters["meshes"] = static_cast<double>(newest.items.size());
  state.counters["particles"] = static_cast<double>(newest.particles.size());
}
BENCHMARK(BM_KeepAFramesPicture)->Unit(benchmark::kMicrosecond);

void BM_ComposeAReplayPicture(benchmark::State& state) {
  FullField field;
  engine::DrawList shown;
  shown.Reserve(4, 260, 1024);
  const size_t before = bench_support::Allocations();
  size_t i = 0;
  for (auto _ : state) shown.CopyFrom(field.history->at(i++ % field.history->size()));
  state.counters["allocations/frame"] =
      static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComposeAReplayPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
