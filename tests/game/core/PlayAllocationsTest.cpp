#include <gtest/gtest.h>

#include "bench/game/BusyStage.h"
#include "bench/support/AllocationCounter.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/core/Boot.h"

namespace {

// Play at the table's busiest stage with every bullet sent back: robots, bullets,
// deflections, kills, dissolves, combo effects, shards and the flash, frame after frame.
// Once the pools and lists have grown to what the stage needs, a frame allocates nothing.
TEST(PlayAllocations, TheBusiestStageAllocatesNothingOnceWarmedUp) {
  engine::Scene scene(5);
  engine::FrameLoop loop(scene);
  auto h = game::GameScene::Build(scene);
  for (int i = 0; i < 600 && !h.uiMaster->boot->finished(); ++i) loop.Frame(1.0f / 30);
  ASSERT_TRUE(h.uiMaster->boot->finished());
  bench::StartBusyStage(h, 24, 4000);  // far longer than the frames played
  // The effect pools reach their busiest; the runner lasts about 3,400 frames here.
  for (int i = 0; i < 1800; ++i) loop.Frame(1.0f / 30);
  const int64_t pointsBefore = h.gameMaster->scorePlayer();
  const size_t before = bench_support::Allocations();
  bench_support::TraceAllocations(true);
  for (int i = 0; i < 1500; ++i) loop.Frame(1.0f / 30);
  bench_support::TraceAllocations(false);
  EXPECT_EQ(bench_support::Allocations() - before, 0u) << "BENCH_TRACE_ALLOCATIONS=1 prints where they were made";
  EXPECT_GT(h.gameMaster->scorePlayer(), pointsBefore) << "robots kept dying";
  EXPECT_FALSE(h.gameMaster->isGameEnded());
}

}  // namespace
