#include "tools/crash/CrashRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "app/WritePoints.h"
#include "engine/app/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/SqliteFile.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "game/core/DistanceModel.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsRegular(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

CrashRun::CrashRun(std::string program, std::filesystem::path work, int64_t frames)
    : program_(std::move(program)),
      work_(std::move(work)),
      data_(work_ / "data"),
      journal_(work_ / "journal"),
      frames_(frames) {
  engine::Log quiet;
  quiet.SetSink([](engine::Log::Level, std::string_view) {});
  settled_ = WritePoints::OwnedValues(engine::SettingsStore(quiet));  // no file yet: nothing saved
  // Both are the harness's own: every run starts from an empty folder.
  std::filesystem::remove_all(data_);
  std::filesystem::remove(journal_);
  std::filesystem::create_directories(data_);
}

int CrashRun::Spawn(const std::vector<std::string>& args, int killAtWrite, int killAfterMs, bool& killed) const {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int out = ::open((work_ / "program-output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    if (killAtWrite > 0) ::setenv("BULWARK_KILL_AT_WRITE", std::to_string(killAtWrite).c_str(), 1);
    ::setenv("BULWARK_WRITE_JOURNAL", journal_.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (killAfterMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    ::kill(child, SIGKILL);  // not yet reaped: the pid is still the child's even if it has ended
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return killed ? 0 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

CrashRun::Outcome CrashRun::Launch(uint64_t seed, int killAtWrite, int killAfterMs) {
  Outcome out;
  const auto journalStart = std::filesystem::exists(journal_) ? std::filesystem::file_size(journal_) : 0;
  const auto start = std::chrono::steady_clock::now();
  const int status = Spawn({program_, "--headless", "--autoplay", "--frames", std::to_string(frames_), "--seed",
                            std::to_string(seed), "--data-dir", data_.string()},
                           killAtWrite, killAfterMs, out.killed);
  out.elapsedMs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  // The steps of this launch: the journal's lines from where it stood.
  const std::string journal = ReadAll(journal_).substr(journalStart);
  std::istringstream steps(journal);
  for (std::string line; std::getline(steps, line);)
    if (line.rfind(WritePoints::kBeginPrefix, 0) != 0) out.steps.push_back(line);
  if (!out.killed && status != 0) {
    out.error = "the launch failed (status " + std::to_string(status) + "): " + ReadAll(work_ / "program-output");
    return out;
  }
  out.error = CheckSettings(journal, out.stage);
  if (out.error.empty()) out.error = CheckEvents(out.killed);
  if (out.error.empty()) out.error = CheckRecording();
  out.ok = out.error.empty();
  return out;
}

std::string CrashRun::CheckSettings(const std::string& journal, int& stage) {
  engine::Log quiet;
  quiet.SetSink([](engine::Log::Level, std::string_view) {});
  const std::string path = (data_ / "settings.sqlite3").string();
  if (!std::filesystem::exists(path)) {
    // Killed before the store made its file: nothing may have been saved yet.
    return settled_ == WritePoints::OwnedValues(engine::SettingsStore(quiet)) ? "" : "the settings file is gone";
  }
  // Read as the game reads it (read-only first: the schema exactly ours, the full
  // integrity check), and nothing written.
  std::string refused;
  engine::Log log;
  log.SetSink([&refused](engine::Log::Level, std::string_view line) { refused += std::string(line) + "; "; });
  engine::SettingsStore::Options readOnly;
  readOnly.readOnlyReason = "checked by the crash harness";
  engine::SettingsStore store(log, path, readOnly);
  if (store.saveProblem() != readOnly.readOnlyReason) return "the settings file is refused: " + refused;
  stage = store.GetInt("Stage", 1);
  const game::StageDistances model = game::DistanceModel::ForStage(stage);
  const game::StageDistances saved{store.GetInt("Distance", 0), store.GetInt("DistanceTemp", 30),
                                   store.GetInt("StageCheck", 30)};
  if (!(saved == model) || (stage > 1 && store.GetInt("alrFirst", 0) != 1))
    return "unreachable: " + WritePoints::OwnedValues(store);
  // From what the last check found, this launch's last committed state, or the one it
  // began after it (killed between its commit and the journal's line).
  std::istringstream lines(journal);
  std::string line, committed = settled_, begun;
  bool open = false;
  while (std::getline(lines, line)) {
    if (line.rfind(WritePoints::kBeginPrefix, 0) == 0) {
      begun = line.substr(std::string(WritePoints::kBeginPrefix).size());
      open = true;
    } else if (line == "settings: committed" && open) {
      committed = begun;
      open = false;
    }
  }
  const std::string now = WritePoints::OwnedValues(store);
  if (now != committed && !(open && now == begun)) return "lost a commit: file " + now + "; committed " + committed;
  settled_ = now;
  return {};
}

std::string CrashRun::CheckEvents(bool killed) {
  // The outbox, read as the game reads it: whole, exactly our schema, nothing written.
  const std::string outboxPath = (data_ / "analytics.sqlite3").string();
  std::map<int64_t, bool> outbox;
  engine::SqliteFile::Options open;
  open.followLinks = false;
  engine::SqliteFile::Failure failure;
  const auto read = [&outbox](sqlite3* db, engine::SqliteFile::Failure& f) {
    std::vector<std::string> rows;
    if (const int rc = engine::SqliteFile::Rows(db, "SELECT seq, shared FROM events", rows); rc != SQLITE_OK) {
      f = {"cannot read the events", rc};
      return false;
    }
    for (const std::string& row : rows) outbox[std::stoll(row)] = row.back() == '1';
    return true;
  };
  if (std::filesystem::exists(outboxPath) &&
      !engine::SqliteFile::ProveOurs(outboxPath, engine::AnalyticsOutbox::Schema(), open, read, failure))
    return "the outbox is refused: " + failure.what;
  const int64_t newest = outbox.empty() ? 0 : outbox.rbegin()->first;
  // The local record keeps the newest events not shared only; shared ones wait to be sent.
  const auto trimmed = [newest](int64_t seq, bool shared) {
    return !shared && seq <= newest - engine::AnalyticsOutbox::kLocalKeep;
  };

  // The log only grows: what it held stays as it was, and a line a kill cut is ended.
  const std::filesystem::path logPath = data_ / "analytics.jsonl";
  if (std::filesystem::exists(logPath) && !IsRegular(logPath)) return "the analytics log is not a regular file";
  const std::string text = ReadAll(logPath);
  if (text.compare(0, logged_.text.size(), logged_.text) != 0) return "the analytics log lost or changed lines";
  std::map<int64_t, bool> logged;
  int damaged = 0;
  int64_t last = 0;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    const auto line = nlohmann::json::parse(text.substr(from, end - from), nullptr, false);
    if (!line.is_object() || !line.contains("seq") || !line["seq"].is_number_integer()) {
      ++damaged;
      continue;
    }
    const int64_t seq = line["seq"];
    if (seq <= last) return "event " + std::to_string(seq) + " logged after event " + std::to_string(last);
    if (logged_.outboxOnly.count(seq)) return "event " + std::to_string(seq) + " numbered again after it was stored";
    last = seq;
    logged[seq] = line.contains("shared") && line["shared"].is_boolean() && line["shared"].get<bool>();
  }
  if (damaged > logged_.cutShortLines) return "the analytics log holds a damaged line";
  const bool cutShort = from < text.size();
  const bool newCut = cutShort && from != logged_.cutAt;
  if (cutShort && !killed) return "the analytics log ends in the middle of a line";

  // Every event logged is kept exactly once, unless the local record let it go.
  for (const auto& [seq, shared] : logged) {
    const auto kept = outbox.find(seq);
    if (kept == outbox.end() ? !trimmed(seq, shared) : kept->second != shared)
      return "event " + std::to_string(seq) + " was logged but is not kept as it was";
  }
  for (const auto& [seq, shared] : logged_.outbox)
    if (!outbox.count(seq) && !trimmed(seq, shared)) return "event " + std::to_string(seq) + " is gone from the outbox";
  // Stored but never logged: only the last event of a launch killed between the two.
  std::set<int64_t> outboxOnly = logged_.outboxOnly;  // kept after the record lets them go
  for (const auto& [seq, shared] : outbox)
    if (!logged.count(seq)) outboxOnly.insert(seq);
  std::vector<int64_t> fresh;
  for (int64_t seq : outboxOnly)
    if (!logged_.outboxOnly.count(seq)) fresh.push_back(seq);
  if (fresh.size() > (killed ? 1u : 0u) || (!fresh.empty() && fresh.back() != newest))
    return "event " + std::to_string(fresh.front()) + " was stored but never logged";

  logged_ = {text, std::move(outbox), std::move(outboxOnly), logged_.cutShortLines + (newCut ? 1 : 0),
             cutShort ? from : std::string::npos};
  return {};
}

std::string CrashRun::CheckRecording() {
  const std::filesystem::path path = data_ / "last-game.bwr";
  if (!std::filesystem::exists(std::filesystem::symlink_status(path)))
    return recording_.empty() ? "" : "the last game's recording is gone";
  if (!IsRegular(path)) return "the last game's recording is not a regular file";
  std::string bytes = ReadAll(path);
  if (bytes == recording_) return {};
  // A new one: whole, and the game it holds plays back as it was recorded.
  bool killed = false;
  const int status = Spawn({program_, "--headless", "--replay", path.string(), "--verify"}, 0, 0, killed);
  if (status != 0 || killed) return "the last game's recording does not verify: " + ReadAll(work_ / "program-output");
  recording_ = std::move(bytes);
  return {};
}
