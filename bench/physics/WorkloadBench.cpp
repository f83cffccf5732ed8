// The physics workload (bench/physics/Workload.h) at 110, 1,000 and 10,000 boxes: the frame
// time (median, p95, max over 900 frames after 60 of warm-up), the contact transitions
// counted over those frames and the allocations made in them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/physics/Workload.h"
#include "bench/support/AllocationCounter.h"

using namespace workload;

namespace {

struct Run {
  std::vector<double> frameMicros;
  Counts counts;
  size_t allocations = 0;
  size_t unchangedSteps = 0;  // of the measured frames' steps, those that found the world as it was
};

Run RunWorkload(int count, bool judgeNearTouching) {
  DriftingBoxes boxes(count, judgeNearTouching);
  Run run;
  run.frameMicros.reserve(kMeasuredFrames);  // so the count below is the engine's alone
  boxes.WarmUp();
  const size_t before = bench_support::Allocations();
  bench_support::TraceAllocations(true);
  const size_t unchangedBefore = boxes.world().unchangedSteps();
  for (int i = 0; i < kMeasuredFrames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    boxes.Frame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    run.frameMicros.push_back(took.count());
  }
  bench_support::TraceAllocations(false);
  run.allocations = bench_support::Allocations() - before;
  run.unchangedSteps = boxes.world().unchangedSteps() - unchangedBefore;
  run.counts = boxes.counts();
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
  state.counters["enters"] = static_cast<double>(run.counts.enters);
  state.counters["exits"] = static_cast<double>(run.counts.exits);
  state.counters["allocs/frame"] = static_cast<double>(run.allocations) / kMeasuredFrames;
  state.counters["unchanged_steps"] = static_cast<double>(run.unchangedSteps);
  if (judgeNearTouching) {
    state.counters["near_enters"] = static_cast<double>(run.counts.nearEnters);
    state.counters["near_exits"] = static_cast<double>(run.counts.nearExits);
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
