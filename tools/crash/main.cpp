// bulwark-crash: runs the real program again and again on one data folder and kills it on
// purpose, right after each of its durable write steps in turn (the settings store, the
// analytics outbox and its log, the last game's recording) and at random moments drawn
// across a whole launch, start-up included; after each kill it checks every file the
// program writes, and it ends with the kills and failures by where they landed.
//   bulwark-crash --kills N [--program BULWARK] [--dir DIR] [--seed S] [--frames F]
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "tools/crash/CrashRun.h"

namespace {

const char* const kQuarters[] = {"1st", "2nd", "3rd", "4th"};

struct Tally {
  int kills = 0, failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int kills = 20;
  uint64_t seed = 1;
  int64_t frames = 4500;
  std::string dir;
  std::string program = BULWARK_PROGRAM;
  CLI::App cli{"Kills the game at its write steps and checks every file it writes after each kill."};
  cli.add_option("--kills", kills, "Launches to kill (default 20)")->check(CLI::Range(1, 1'000'000));
  cli.add_option("--seed", seed, "Seed of the kill points and the games (default 1)");
  cli.add_option("--frames", frames, "Frames a launch plays at most (default 4500)")->check(CLI::Range(1, 1'000'000));
  cli.add_option("--program", program, "The bulwark program to run (default: the one built beside this)")
      ->check(CLI::ExistingFile);
  cli.add_option(
      "--dir", dir,
      "Folder to work in; its data/ and journal start empty (default: a new temporary one, removed at the end)");
  CLI11_PARSE(cli, argc, argv);

  const bool temporary = dir.empty();
  const std::filesystem::path work =
      temporary ? std::filesystem::temp_directory_path() / ("bulwark-crash-" + std::to_string(::getpid()))
                : std::filesystem::path(dir);
  std::filesystem::remove_all(work / "measure");
  std::filesystem::create_directories(work / "measure");
  std::mt19937_64 random(seed);
  // Timer kills are drawn across a whole launch, from the program's start to its end, as
  // long as the last launch that ran to its end took.
  int runMs = CrashRun(program, work / "measure", frames).Launch(seed, 0, 0).elapsedMs;
  std::filesystem::remove_all(work / "measure");
  CrashRun run(program, work, frames);
  int killed = 0, launches = 0, failures = 0, writeKills = 0, timerLaunches = 0, timerKills = 0, maxStage = 1;
  int writeStep = 0;  // walks every write step in turn: 1, 2, 3, ... then again
  std::map<std::string, Tally> table;
  // Every kind of write step a launch reached, beginning with those a launch that plays
  // its frames out always reaches.
  std::set<std::string> kinds = {
      "settings: opened",     "settings: key written",       "settings: committed",          "outbox: opened",
      "outbox: event stored", "analytics log: line written", "recording: temporary written", "recording: in place"};
  while (killed < kills) {
    const bool byTimer = launches % 4 == 3;
    writeStep = byTimer ? writeStep : writeStep + 1;
    const int delay = byTimer ? std::uniform_int_distribution<int>(1, std::max(2, runMs))(random) : 0;
    CrashRun::Outcome out = run.Launch(seed + static_cast<uint64_t>(launches), byTimer ? 0 : writeStep, delay);
    ++launches;
    kinds.insert(out.kinds.begin(), out.kinds.end());
    if (byTimer) ++timerLaunches;
    if (!out.killed && out.ok) runMs = out.elapsedMs;
    if (!out.killed && !byTimer) writeStep = 0;  // the launch ended before that step: walk again
    // A kill by a write step lands right after the step asked for.
    if (!byTimer && out.killed && out.steps != writeStep && out.ok) {
      out.ok = false;
      out.error = "killed after " + std::to_string(out.steps) + " write steps, not after the one asked for";
    }
    if (out.killed) {
      ++killed;
      ++(byTimer ? timerKills : writeKills);
      const int quarter = std::min(3, 4 * delay / std::max(1, runMs));
      Tally& row = table[byTimer                ? std::string("timer, ") + kQuarters[quarter] + " quarter of a launch"
                         : out.lastStep.empty() ? "no write step"
                                                : out.lastStep];
      ++row.kills;
      if (!out.ok) ++row.failures;
    }
    if (out.stage > maxStage) maxStage = out.stage;
    if (!out.ok) {
      ++failures;
      std::fprintf(stderr, "launch %d (%s): %s\n", launches,
                   byTimer ? ("timer " + std::to_string(delay) + " ms").c_str()
                           : ("write step " + std::to_string(writeStep)).c_str(),
                   out.error.c_str());
    }
    if (out.killed && killed % 100 == 0) {
      std::printf("%d killed so far, %d failures, stage %d\n", killed, failures, maxStage);
      std::fflush(stdout);
    }
  }
  // A last launch without a kill must boot, play and leave every file whole.
  const CrashRun::Outcome last = run.Launch(seed, 0, 0);
  if (!last.ok || last.killed) {
    ++failures;
    std::fprintf(stderr, "last launch: %s\n", last.error.c_str());
  }
  // Every kind of step is killed at, or the run was too short to walk them all.
  for (const std::string& kind : kinds)
    if (table[kind].kills == 0) {
      ++failures;
      std::fprintf(stderr, "never killed right after %s: walk every step with more --kills\n", kind.c_str());
    }
  std::printf("%-38s %6s %9s\n", "killed right after", "kills", "failures");
  for (const auto& [row, tally] : table) std::printf("%-38s %6d %9d\n", row.c_str(), tally.kills, tally.failures);
  std::printf(
      "%d launches, %d killed (%d at a write step, %d by timer: %d of %d timer launches landed), %d failures, stage %d "
      "reached\n",
      launches + 1, killed, writeKills, timerKills, timerKills, timerLaunches, failures, maxStage);
  if (temporary) std::filesystem::remove_all(work);
  return failures == 0 ? 0 : 1;
}
