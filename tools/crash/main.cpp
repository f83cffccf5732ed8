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
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tools/crash/CrashRun.h"

namespace {

const char* const kQuarters[] = {"1st", "2nd", "3rd", "4th"};

struct Tally {
  int kills = 0, failures = 0;
};

// A step of `steps` (counted from 1) of the kind killed after least so far, one of its
// places drawn at random; 0 when `steps` is empty.
int StepOfLeastKilled(const std::vector<std::string>& steps, std::map<std::string, Tally>& table,
                      std::mt19937_64& random) {
  std::string least;
  for (const std::string& kind : steps)
    if (least.empty() || table[kind].kills < table[least].kills) least = kind;
  std::vector<int> places;
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i] == least) places.push_back(static_cast<int>(i) + 1);
  if (places.empty()) return 0;
  return places[std::uniform_int_distribution<size_t>(0, places.size() - 1)(random)];
}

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
  CrashRun::Outcome measured = CrashRun(program, work / "measure", frames).Launch(seed, 0, 0);
  int runMs = measured.elapsedMs;
  // The steps of the last launch that ran its frames out, where aimed kills look for a kind.
  std::vector<std::string> reference = measured.steps;
  std::filesystem::remove_all(work / "measure");
  auto run = std::make_unique<CrashRun>(program, work, frames);
  int folders = 1;
  int killed = 0, launches = 0, failures = 0, writeKills = 0, timerLaunches = 0, timerKills = 0, maxStage = 1;
  int walk = 0;  // walks every write step in turn: 1, 2, 3, ... then again
  std::map<std::string, Tally> table;
  // Every kind of write step a launch reached, beginning with those a launch that plays
  // its frames out always reaches.
  std::set<std::string> kinds = {
      "settings: opened",     "settings: key written",       "settings: committed",          "outbox: opened",
      "outbox: event stored", "analytics log: line written", "recording: temporary written", "recording: in place"};
  while (killed < kills) {
    // Of four launches two walk the steps, one aims at the kind killed least so far (a
    // walk alone reaches a late step of a long launch seldom) and one is killed by timer.
    const bool byTimer = launches % 4 == 3;
    int killAt = launches % 4 == 1 ? StepOfLeastKilled(reference, table, random) : 0;
    const bool aimed = killAt > 0;
    if (!byTimer && !aimed) killAt = ++walk;
    const int delay = byTimer ? std::uniform_int_distribution<int>(1, std::max(2, runMs))(random) : 0;
    CrashRun::Outcome out = run->Launch(seed + static_cast<uint64_t>(launches), killAt, delay);
    ++launches;
    kinds.insert(out.steps.begin(), out.steps.end());
    if (byTimer) ++timerLaunches;
    if (!out.killed && out.ok) {
      runMs = out.elapsedMs;
      reference = out.steps;
      // Progress that no longer moves writes no settings: start again from an empty folder,
      // so the settings store keeps being killed as often as the other files.
      if (std::find(reference.begin(), reference.end(), "settings: committed") == reference.end()) {
        run = std::make_unique<CrashRun>(program, work, frames);
        ++folders;
      }
    }
    if (!out.killed && !byTimer && !aimed) walk = 0;  // the launch ended before that step: walk again
    // A kill by a write step lands right after the step asked for.
    if (!byTimer && out.killed && out.steps.size() != static_cast<size_t>(killAt) && out.ok) {
      out.ok = false;
      out.error = "killed after " + std::to_string(out.steps.size()) + " write steps, not after the one asked for";
    }
    if (out.killed) {
      ++killed;
      ++(byTimer ? timerKills : writeKills);
      const int quarter = std::min(3, 4 * delay / std::max(1, runMs));
      Tally& row = table[byTimer             ? std::string("timer, ") + kQuarters[quarter] + " quarter of a launch"
                         : out.steps.empty() ? "no write step"
                                             : out.steps.back()];
      ++row.kills;
      if (!out.ok) ++row.failures;
    }
    if (out.stage > maxStage) maxStage = out.stage;
    if (!out.ok) {
      ++failures;
      std::fprintf(stderr, "launch %d (%s): %s\n", launches,
                   byTimer ? ("timer " + std::to_string(delay) + " ms").c_str()
                           : ("write step " + std::to_string(killAt)).c_str(),
                   out.error.c_str());
    }
    if (out.killed && killed % 100 == 0) {
      std::printf("%d killed so far, %d failures, stage %d\n", killed, failures, maxStage);
      std::fflush(stdout);
    }
  }
  // A last launch without a kill must boot, play and leave every file whole.
  const CrashRun::Outcome last = run->Launch(seed, 0, 0);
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
      "%d launches on %d fresh data folders, %d killed (%d at a write step, %d by timer: %d of %d timer launches "
      "landed), %d failures, stage %d reached\n",
      launches + 1, folders, killed, writeKills, timerKills, timerKills, timerLaunches, failures, maxStage);
  if (temporary) std::filesystem::remove_all(work);
  return failures == 0 ? 0 : 1;
}
