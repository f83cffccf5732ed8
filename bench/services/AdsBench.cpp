// What the ad network costs a frame on the real scene, headless: the services' own
// per-frame work when nothing happens (time and heap allocations), a whole frame of play
// with and without the built-in network, and frames in which ad events arrive.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "game/GameScene.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Consent.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 30;

// The game booted, the consent given, the three ads loaded, play under way with the
// banner shown. `house` false: the network that never fills.
struct Game {
  explicit Game(bool house, bool lockstep = true) {
    game::Consent{}.Store(scene.settings());
    if (house) {
      engine::HouseAdNetwork::Config config;
      config.lockstep = lockstep;
      config.loadLatency = 0.1;
      scene.System<engine::AdService>().SetNetwork(std::make_unique<engine::HouseAdNetwork>(config));
    }
    handles = game::GameScene::Build(scene);
    while (!handles.uiMaster->boot->finished()) loop.Frame(kFrame);
    handles.gameMaster->StartGame();
    handles.adsManager->ShowBanner();
    for (int i = 0; i < 30; ++i) loop.Frame(kFrame);
  }
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  game::GameScene::Handles handles;
};

void Allocations(benchmark::State& state, size_t before) {
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                                                      static_cast<double>(state.iterations()));
}

// The services' share of an idle frame: the network's clock, the ad manager's update and
// the view that draws the banner. Arg: 1 lockstep (headless), 0 free-running (a window).
void BM_ServicesIdle(benchmark::State& state) {
  Game g(true, state.range(0) == 1);
  engine::AdService& service = g.scene.System<engine::AdService>();
  double now = g.scene.time.unscaledTime;
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    now += kFrame;
    service.network().Pump(now);
    g.handles.adsManager->Update();
    g.handles.adView->AfterUpdate();
  }
  Allocations(state, before);
}
BENCHMARK(BM_ServicesIdle)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A whole frame of play. Arg: 0 no network, 1 the built-in one in lockstep, 2 free-running.
void BM_PlayFrame(benchmark::State& state) {
  Game g(state.range(0) != 0, state.range(0) == 1);
  const size_t before = bench_support::Allocations();
  for (auto _ : state) g.loop.Frame(kFrame);
  Allocations(state, before);
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Frames in which ad events arrive: every frame asks for a new rewarded ad, whose load is
// raised by the network's thread and handled on the main thread a few frames later.
// Arg: 1 lockstep, 0 free-running.
void BM_PlayFrameWithAdEvents(benchmark::State& state) {
  Game g(true, state.range(0) == 1);
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    g.handles.adsManager->RequestRewardedVideo();
    g.loop.Frame(kFrame);
  }
  Allocations(state, before);
}
BENCHMARK(BM_PlayFrameWithAdEvents)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
