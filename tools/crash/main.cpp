// bulwark-crash: plays the game in child processes and kills them on purpose, at every
// store write point in turn and at random moments across a launch, then checks that each
// next launch finds a state the distance model can reach and that no committed write of
// any key the game owns was lost; it ends with the kills and failures by where they landed.
//   bulwark-crash --kills N [--dir DIR] [--seed S] [--frames F]
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "tools/crash/CrashRun.h"

int main(int argc, char** argv) {
  int kills = 20;
  uint64_t seed = 1;
  int64_t frames = 4500;
  std::string dir;
  CLI::App cli{"Kills the game at its store writes and checks the saved progress after each kill."};
  cli.add_option("--kills", kills, "Launches to kill (default 20)")->check(CLI::Range(1, 1'000'000));
  cli.add_option("--seed", seed, "Seed of the kill points and the games (default 1)");
  cli.add_option("--frames", frames, "Frames a launch plays at most (default 4500)")->check(CLI::Range(1, 1'000'000));
  cli.add_option("--dir", dir, "Data folder to use (default: a new temporary one, removed at the end)");
  CLI11_PARSE(cli, argc, argv);

  const bool temporary = dir.empty();
  const std::filesystem::path data =
      temporary ? std::filesystem::temp_directory_path() / ("bulwark-crash-" + std::to_string(::getpid()))
                : std::filesystem::path(dir);
  std::filesystem::create_directories(data);
  std::mt19937_64 random(seed);
  int killed = 0, launches = 0, failures = 0, writeKills = 0, timerKills = 0, maxStage = 1;
  int writePoint = 0;  // walks every write point in turn: 1, 2, 3, ... then again
  // Kills and failures by write point (1 to 40), and for the timer by quarter of the run.
  std::map<std::string, std::pair<int, int>> table;
  // Timer kills are drawn across a whole launch, from its start to its end, as long as
  // the last launch that ran to its end took.
  int runMs = CrashRun(data, seed, frames).Launch(0, 0).elapsedMs;
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  while (killed < kills) {
    CrashRun run(data, seed + static_cast<uint64_t>(launches), frames);
    const bool byTimer = launches % 4 == 3;
    writePoint = byTimer ? writePoint : writePoint % 40 + 1;
    const int delay = byTimer ? std::uniform_int_distribution<int>(1, std::max(2, runMs))(random) : 0;
    const CrashRun::Outcome out = run.Launch(byTimer ? 0 : writePoint, delay);
    ++launches;
    if (!out.killed && out.ok) runMs = out.elapsedMs;
    const std::string row = byTimer
                                ? "timer, quarter " + std::to_string(std::min(4, 1 + 4 * delay / std::max(1, runMs)))
                                : "write point " + std::string(writePoint < 10 ? "0" : "") + std::to_string(writePoint);
    if (out.killed) {
      ++killed;
      ++(byTimer ? timerKills : writeKills);
      ++table[row].first;
      if (!out.ok) ++table[row].second;
    } else if (!byTimer) {
      writePoint = 0;  // the launch ended before that point: start the walk again
    }
    if (out.stage > maxStage) maxStage = out.stage;
    if (out.killed && killed % 100 == 0) {
      std::printf("%d killed so far, %d failures, stage %d\n", killed, failures, maxStage);
      std::fflush(stdout);
    }
    if (!out.ok) {
      ++failures;
      std::fprintf(stderr, "launch %d: %s\n", launches, out.error.c_str());
    }
  }
  // A last launch without a kill must boot and play on the file.
  const CrashRun::Outcome last = CrashRun(data, seed, 300).Launch(0, 0);
  if (!last.ok) {
    ++failures;
    std::fprintf(stderr, "last launch: %s\n", last.error.c_str());
  }
  std::printf("%-22s %6s %9s\n", "where killed", "kills", "failures");
  for (const auto& [row, counts] : table) std::printf("%-22s %6d %9d\n", row.c_str(), counts.first, counts.second);
  std::printf("%d launches, %d killed (%d at a store write point, %d by timer), %d failures, stage %d reached\n",
              launches + 1, killed, writeKills, timerKills, failures, maxStage);
  if (temporary) std::filesystem::remove_all(data);
  return failures == 0 ? 0 : 1;
}
