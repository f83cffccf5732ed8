// What a save costs the frame that makes it: a won stage as one transaction against the
// same seven keys committed one by one, and a write that finds the file locked by
// another program (it must return at once, never wait for the lock).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/Log.h"
#include "engine/io/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A settings file in a fresh folder, removed afterwards.
struct TempFile {
  TempFile() {
    dir = fs::temp_directory_path() / ("bulwark-savebench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.SetSink([](auto, auto) {});
  }
  ~TempFile() { fs::remove_all(dir); }
  std::string path() const { return (dir / "settings.sqlite3").string(); }
  fs::path dir;
  engine::Log log;
};

// The keys of a won stage, in the order they are saved.
void WonStage(engine::SettingsStore& store, int n) {
  store.SetInt("alrFirst", 1);
  store.SetInt("Distance", n * 30);
  store.SetInt("DistanceTemp", 30 + n * 5);
  store.SetInt("StageCheck", n * 35);
  store.SetFloat("Score", static_cast<float>(n) * 33.5f);
  store.SetInt("HighScore", n * 33);
  store.SetInt("Stage", n + 1);
}

void BM_WonStageSevenCommits(benchmark::State& state) {
  TempFile file;
  engine::SettingsStore store(file.log, file.path());
  int n = 0;
  for (auto _ : state) WonStage(store, ++n);
  state.counters["commits/save"] = 7;
}

void BM_WonStageOneTransaction(benchmark::State& state) {
  TempFile file;
  engine::SettingsStore store(file.log, file.path());
  int n = 0;
  for (auto _ : state) {
    engine::SettingsStore::Batch save(store);
    WonStage(store, ++n);
  }
  state.counters["commits/save"] = 1;
}

// Another program holds the write lock: each write is kept in memory and returns.
void BM_WriteWhileTheFileIsLocked(benchmark::State& state) {
  TempFile file;
  engine::SettingsStore store(file.log, file.path());
  store.SetInt("coin", 0);
  sqlite3* other = nullptr;
  sqlite3_open(file.path().c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int n = 0;
  for (auto _ : state) store.SetInt("coin", ++n);
  state.counters["pending"] = static_cast<double>(store.pendingWrites());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

}  // namespace

BENCHMARK(BM_WonStageSevenCommits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WonStageOneTransaction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteWhileTheFileIsLocked)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
