// How fast the balance lab plays: one session of each profile from fresh progress, boot
// included, in game seconds per second of wall time on one core (each session saves its
// progress to disk, so a busy disk shows here). The gate's sample is 12 sessions of 15
// minutes, so on two cores it takes about 12 x 900 / 2 / this rate seconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/balance/BalanceRun.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMinutes = 1;

void BM_BalanceSession(benchmark::State& state) {
  const BotProfile& profile = BotProfile::All()[static_cast<size_t>(state.range(0))];
  state.SetLabel(profile.name);
  BalanceRun run;
  run.profile = profile;
  run.minutes = kMinutes;
  run.dataDir = (fs::temp_directory_path() / ("bulwark-bench-balance-" + std::to_string(::getpid()))).string();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(run.dataDir);
    state.ResumeTiming();
    benchmark::DoNotOptimize(run.Play());
  }
  fs::remove_all(run.dataDir);
  state.counters["gameSeconds/s"] =
      benchmark::Counter(kMinutes * 60 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceSession)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
