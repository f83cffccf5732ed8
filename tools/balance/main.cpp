// bulwark-balance: the balance lab. Bots of several profiles play many headless sessions
// in parallel, one child process each (the scene's context is process-wide), and the lab
// writes what they met as JSON and as an SVG chart.
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tools/balance/BalanceBounds.h"
#include "tools/balance/BalanceChart.h"
#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceRun.h"
#include "tools/balance/LabPlan.h"

namespace {

namespace fs = std::filesystem;

// One planned session and where its answer goes. Parent and child share nothing but this plan,
// copied by the fork, and the file at `result`: what the child finds reaches the parent through
// that file and the exit status.
struct Session {
  BalanceRun run;
  fs::path result;  // the child writes its JSON here
};

// Flattens the plan into one entry per profile and seed, batch after batch. The order matters
// later: PlayAll files each result under its session's index here.
std::vector<Session> Sessions(const LabPlan& plan, const fs::path& out, uint64_t firstSeed,
                              const std::string& content) {
  std::vector<Session> sessions;
  for (const LabPlan::Batch& b : plan.batches)
    for (int i = 0; i < b.seeds; ++i) {
      Session s;
      s.run.profile = b.profile;
      // Seeds run upwards from firstSeed in each batch: with firstSeed 5 and three seeds, the
      // batch plays 5, 6 and 7, so batches of different profiles meet the same seeds.
      s.run.seed = firstSeed + static_cast<uint64_t>(i);
      s.run.minutes = b.minutes;
      s.run.contentDir = content;
      const std::string name = b.profile.name + "-" + std::to_string(s.run.seed);
      // The data dir and the result file are siblings, so clearing the one before play leaves the
      // other alone: "sessions/casual-5" beside "sessions/casual-5.json".
      s.run.dataDir = (out / "sessions" / name).string();
      s.result = out / "sessions" / (name + ".json");
      sessions.push_back(std::move(s));
    }
  return sessions;
}

// In the child: plays, writes the result beside its data dir and leaves without unwinding
// anything of the parent's.
[[noreturn]] void PlayInChild(const Session& s) {
  // Failure until proven otherwise: an exception from the play or the clearing leaves this at 1,
  // which is how the parent learns of it.
  int status = 1;
  try {
    // A run must start from fresh progress, so what an earlier run with the same profile and seed
    // left here goes first, its recording included.
    fs::remove_all(s.run.dataDir);
    const std::string json = s.run.Play();
    std::ofstream file(s.result, std::ios::trunc);
    file << json << "\n";
    // Closed before the stream is tested, since buffered text may fail to reach the disk only at
    // this point.
    file.close();
    status = file ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bulwark-balance: %s seed %llu: %s\n", s.run.profile.name.c_str(),
                 static_cast<unsigned long long>(s.run.seed), e.what());
  }
  // _exit runs no exit handlers or static destructors and flushes no stdio, so the messages
  // printed above have to be pushed out by hand.
  std::fflush(nullptr);
  _exit(status);
}

// A file that cannot be opened reads as empty text, with no error of its own. PlayAll relies on
// the JSON parser turning that down; ReadBounds tries the file first.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A soft-lock is named with what reproduces it: the profile, the seed and the recording.
void SaySoftLocks(const Session& s, const nlohmann::json& result) {
  // A result without the key counts as one without soft-locks, so nothing is printed.
  for (const nlohmann::json& lock : result.value("softLocks", nlohmann::json::array()))
    std::fprintf(stderr,
                 "bulwark-balance: soft-lock (%s) in stage %d at minute %.1f: %s seed %llu; replay with bulwark "
                 "--replay %s%s%s\n",
                 lock.value("kind", std::string()).c_str(), lock.value("stage", 0), lock.value("minute", 0.0),
                 s.run.profile.name.c_str(), static_cast<unsigned long long>(s.run.seed),
                 result.value("recording", std::string()).c_str(), s.run.contentDir.empty() ? "" : " --content ",
                 s.run.contentDir.c_str());
}

// Runs every session, `jobs` at a time; false when one failed.
bool PlayAll(const std::vector<Session>& sessions, int jobs, std::vector<nlohmann::json>& results) {
  // Children still playing, by pid, with the index of the session each one plays; its size is the
  // number of slots in use.
  std::map<pid_t, size_t> running;
  size_t next = 0, done = 0;
  bool ok = true;
  // One null per session: a slot stays null when its session fails, and main drops those before it
  // builds the report.
  results.assign(sessions.size(), nlohmann::json());
  while (done < sessions.size()) {
    // Fills the free slots, then waits below for one child to end. With ten sessions and four
    // jobs, four start at once and each one that ends lets the next begin.
    while (next < sessions.size() && static_cast<int>(running.size()) < jobs) {
      const pid_t child = ::fork();
      if (child < 0) {
        std::perror("bulwark-balance: fork");
        return false;
      }
      // Never returns in the child, so only the parent goes on to record the pid and fork again.
      if (child == 0) PlayInChild(sessions[next]);
      running[child] = next++;
    }
    int status = 0;
    const pid_t ended = ::waitpid(-1, &status, 0);
    if (ended < 0) break;
    const auto it = running.find(ended);
    // A child that is not one of the sessions is passed over without being counted as done.
    if (it == running.end()) continue;
    // Taken from the index before the erase, which invalidates `it`.
    const Session& s = sessions[it->second];
    running.erase(it);
    // Failed sessions count too, or the loop would wait for children that no longer exist.
    ++done;
    // With exceptions off, broken or empty text gives a discarded value, which the test below
    // treats as a failed session.
    nlohmann::json result = nlohmann::json::parse(ReadFile(s.result), nullptr, false);
    // The exit status is checked as well as the JSON, because a child that failed early may leave
    // an older run's readable result in place. WEXITSTATUS means something only after WIFEXITED,
    // hence the order.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.is_discarded()) {
      std::fprintf(stderr, "bulwark-balance: %s seed %llu failed (status %d)\n", s.run.profile.name.c_str(),
                   static_cast<unsigned long long>(s.run.seed), status);
      ok = false;
      continue;
    }
    std::fprintf(stderr, "[%zu/%zu] %s seed %llu: stage %d, %zu games\n", done, sessions.size(),
                 s.run.profile.name.c_str(), static_cast<unsigned long long>(s.run.seed),
                 result.value("highestStage", 0), result["games"].size());
    SaySoftLocks(s, result);
    // The distance from the first session is this one's index, so results stand in plan order
    // whatever order the children ended in. It comes last because it empties `result`.
    results[&s - sessions.data()] = std::move(result);
  }
  return ok;
}

// Reads the bounds file into `bounds`; false, having said why, when it cannot.
bool ReadBounds(const std::string& path, BalanceBounds& bounds) {
  // Opened once just to tell an unreadable file from one with bad contents, which ReadFile would
  // both hand to Parse.
  if (!std::ifstream(path)) {
    std::fprintf(stderr, "bulwark-balance: cannot read %s\n", path.c_str());
    return false;
  }
  std::string error;
  if (bounds.Parse(ReadFile(path), error)) return true;
  std::fprintf(stderr, "bulwark-balance: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// Says which figures left their bounds; true when none did.
bool WithinBounds(const BalanceBounds& bounds, const std::string& path, const nlohmann::json& report) {
  const std::vector<std::string> outside = bounds.Check(report);
  for (const std::string& line : outside) std::fprintf(stderr, "bulwark-balance: out of bounds: %s\n", line.c_str());
  if (outside.empty())
    std::printf("all %zu figures within the bounds of %s\n", bounds.size(), path.c_str());
  else
    std::fprintf(stderr, "bulwark-balance: %zu of %zu figures out of the bounds of %s\n", outside.size(), bounds.size(),
                 path.c_str());
  return outside.empty();
}

// The stream is tested after closing, so a write that fails in the final flush is reported too.
bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "bulwark-balance: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

// How a bounds file's ranges were set, in its own words: the command that sets them again.
std::string SetByLine(int seeds, uint64_t firstSeed, const std::string& content) {
  // Options left at their defaults are left out: 200 seeds from seed 1 with built-in content begin
  // with "--set-bounds 200: each range".
  return "bulwark-balance --bounds tools/balance/bounds.json --set-bounds " + std::to_string(seeds) +
         (firstSeed != 1 ? " --first-seed " + std::to_string(firstSeed) : "") +
         (content.empty() ? "" : " --content " + content) +
         ": each range is where the figure fell in 2.5 to 97.5 % of " + std::to_string(BalanceBounds::kDraws) +
         " samples of the sample's size drawn from those sessions (\"seen\"), widened by a quarter of that spread or "
         "by its margin";
}

bool SetBounds(const BalanceBounds& bounds, const std::string& path, const std::vector<nlohmann::json>& results,
               const std::string& setBy) {
  std::string text, error;
  // The new text is complete before the file is opened for writing, so a failure here leaves the
  // old bounds as they were.
  if (!bounds.SetFrom(results, setBy, text, error)) {
    std::fprintf(stderr, "bulwark-balance: cannot set the bounds: %s\n", error.c_str());
    return false;
  }
  if (!WriteFile(path, text)) return false;
  std::printf("set the bounds of %s\n", path.c_str());
  return true;
}

// --replay: what the lab sees of a recording played back.
int ReplayWatched(const std::string& path, const std::string& content) {
  std::string json, error;
  if (!BalanceRun::Replay(path, content, json, error)) {
    std::fprintf(stderr, "bulwark-balance: cannot replay %s\n", error.c_str());
    return 2;
  }
  // `run` is const, so the [] lookups below cannot add a missing key: "games" and "softLocks" have
  // to be in the object.
  const nlohmann::json run = nlohmann::json::parse(json);
  std::printf("replayed %lld frames: %zu games, stage %d\n", static_cast<long long>(run.value("frames", int64_t{0})),
              run["games"].size(), run.value("highestStage", 0));
  const nlohmann::json& locks = run["softLocks"];
  for (const nlohmann::json& lock : locks)
    std::printf("soft-lock (%s) in stage %d at minute %.1f\n", lock.value("kind", std::string()).c_str(),
                lock.value("stage", 0), lock.value("minute", 0.0));
  if (locks.empty()) std::printf("no soft-lock\n");
  return locks.empty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> batches;
  std::string out = "balance";
  // hardware_concurrency may return 0 when it does not know, and the clamp makes that one job.
  // Sixteen cores give 8, held to 6.
  int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 6u));
  uint64_t firstSeed = 1;
  std::string content;
  std::string boundsFile;
  std::string replay;
  // 0 means not asked for; the range check on the option keeps a user from passing it.
  int setBounds = 0;
  CLI::App cli{"Bulwark's balance lab: bots of several profiles play headless and the lab reports what they met."};
  cli.add_option("batches", batches,
                 "PROFILE×SEEDS×MINUTES (x for ×), e.g. casual×8×15; profiles: " + BotProfile::Names() +
                     " (default with --bounds: the bounds' sample)");
  cli.add_option("--out", out, "Folder for report.json, report.svg and the sessions (default ./balance)");
  cli.add_option("--jobs", jobs, "Sessions played at once (default: half the cores, at most 6)")
      ->check(CLI::Range(1, 64));
  cli.add_option("--first-seed", firstSeed, "The seed of each batch's first session (default 1)");
  cli.add_option("--content", content,
                 "Folder of content files (stages.json, upgrades.json) to play instead of the built-in ones")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--bounds", boundsFile,
                 "Bounds file: plays its sample unless batches are given, and exits 3 when a figure leaves its "
                 "bounds");
  cli.add_option("--set-bounds", setBounds,
                 "With --bounds: play this many seeds of each of the sample's profiles (at least 30) and write the "
                 "ranges the file's figures take over samples of its size back into it")
      ->check(CLI::Range(30, 10000));
  cli.add_option("--replay", replay,
                 "Play a recording (a soft-lock's, or any game's) back with the lab watching; exits 3 when it meets a "
                 "soft-lock")
      ->check(CLI::ExistingFile);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help arrives here as well; CLI11 prints what fits and picks the exit code.
    return cli.exit(e);
  }
  // A replay stands alone: batches and bounds given beside it are not looked at.
  if (!replay.empty()) return ReplayWatched(replay, content);
  BalanceBounds bounds;
  if (!boundsFile.empty()) {
    if (!ReadBounds(boundsFile, bounds)) return 2;
    // Batches on the command line take the place of the bounds' own sample, but are still judged
    // by its ranges.
    if (batches.empty()) batches = bounds.sample();
  }
  if (setBounds > 0 && boundsFile.empty()) {
    std::fprintf(stderr, "bulwark-balance: --set-bounds needs --bounds FILE\n");
    return 2;
  }
  if (batches.empty()) {
    std::fprintf(stderr, "bulwark-balance: give the batches to play, or --bounds FILE\n");
    return 2;
  }
  LabPlan plan;
  // Every batch is parsed before any folder is made or session started, so a typo in the last one
  // costs no play.
  for (const std::string& b : batches) {
    std::string error;
    if (!plan.Add(b, error)) {
      std::fprintf(stderr, "bulwark-balance: %s\n", error.c_str());
      return 2;
    }
  }
  // Only the seed counts are replaced: casual×8×15 with --set-bounds 200 plays 200 seeds, still
  // fifteen minutes each.
  if (setBounds > 0)
    for (LabPlan::Batch& b : plan.batches) b.seeds = setBounds;
  const fs::path dir(out);
  std::error_code ec;
  // Made by the parent before any fork, as the children open their result files in it. A folder
  // already there is no error.
  fs::create_directories(dir / "sessions", ec);
  if (ec) {
    std::fprintf(stderr, "bulwark-balance: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  std::fflush(nullptr);  // nothing buffered is written twice by the children
  const std::vector<Session> sessions = Sessions(plan, dir, firstSeed, content);
  std::vector<nlohmann::json> results;
  const bool played = PlayAll(sessions, jobs, results);
  // From here on a result's index no longer matches its session's.
  results.erase(std::remove_if(results.begin(), results.end(), [](const nlohmann::json& r) { return r.is_null(); }),
                results.end());
  // Built even when some sessions failed, from those that did finish; the exit code still tells of
  // the failure.
  const nlohmann::json report = BalanceReport::Build(results);
  const bool written =
      WriteFile(dir / "report.json", report.dump(2) + "\n") && WriteFile(dir / "report.svg", BalanceChart::Svg(report));
  if (written) std::printf("wrote %s and %s\n", (dir / "report.json").c_str(), (dir / "report.svg").c_str());
  // Comes before the bounds are set or checked, so neither is done on a sample with sessions
  // missing.
  if (!played || !written) return 1;
  if (setBounds > 0) return SetBounds(bounds, boundsFile, results, SetByLine(setBounds, firstSeed, content)) ? 0 : 1;
  // Without a bounds file there is nothing to leave, so the run succeeds; 3 is kept for figures
  // out of bounds, apart from 1 for failed work and 2 for bad arguments.
  return boundsFile.empty() || WithinBounds(bounds, boundsFile, report) ? 0 : 3;
}
