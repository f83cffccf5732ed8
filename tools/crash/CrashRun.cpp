#include "tools/crash/CrashRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <type_traits>
#include <vector>

#include "app/Autoplay.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "game/core/DistanceModel.h"

namespace {

// Every key the game owns, as the store holds it ("-" for none): the journal keeps them all.
std::string State(const engine::SettingsStore& store) {
  static const std::vector<std::string> keys = game::GameScene::OwnedSettingsKeys();
  std::string line;
  for (const std::string& key : keys) {
    const auto it = store.values().find(key);
    std::string value = "-";
    if (it != store.values().end())
      std::visit(
          [&value](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
              value = "'" + v + "'";
            else
              value = std::to_string(v);
          },
          it->second);
    line += key + "=" + value + " ";
  }
  return line;
}

// Appends one line with a single write(2): it survives the process being killed after it.
void Append(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) < 0) ::_exit(90);
}

}  // namespace

void CrashRun::Child(int killAtWrite) {
  const int journal = ::open((dir_ / "journal").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (journal < 0) ::_exit(91);
  engine::Scene scene(seed_);
  scene.log.SetSink([](auto, auto) {});
  auto owned = std::make_unique<engine::SettingsStore>(scene.log, (dir_ / "settings.sqlite3").string());
  engine::SettingsStore& store = *owned;
  if (!store.persistent()) ::_exit(92);
  int points = 0;
  bool inTransaction = false;
  store.SetWriteHook([&](engine::SettingsStore::WritePoint point, std::string_view) {
    if (point == engine::SettingsStore::WritePoint::KeyWritten && !inTransaction) {
      // The values in memory already hold what this transaction writes.
      inTransaction = true;
      Append(journal, "P " + State(store));
    }
    if (point == engine::SettingsStore::WritePoint::Committed) {
      inTransaction = false;
      Append(journal, "C");
    }
    if (++points == killAtWrite) ::raise(SIGKILL);
  });
  scene.SetSettings(std::move(owned));
  game::GameScene::Build(scene);
  Autoplay bot(scene);
  scene.System<engine::Input>().SetSource(&bot);
  engine::FrameLoop loop(scene);
  for (int64_t i = 0; i < frames_; ++i) loop.Frame(1.0f / 30);
  ::_exit(0);
}

CrashRun::Outcome CrashRun::Launch(int killAtWrite, int killAfterMs) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) return {false, false, "fork failed", 0};
  if (child == 0) Child(killAtWrite);
  if (killAfterMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const int elapsedMs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    Outcome bad;
    bad.error = "the launch failed (status " + std::to_string(status) + ")";
    return bad;
  }
  Outcome out = Check(killed);
  out.elapsedMs = elapsedMs;
  return out;
}

CrashRun::Outcome CrashRun::Check(bool killed) const {
  Outcome out;
  out.killed = killed;
  const std::string path = (dir_ / "settings.sqlite3").string();
  if (!std::filesystem::exists(path)) {
    // Killed before the store made its file: nothing may have been committed.
    out.ok = !std::filesystem::exists(dir_ / "journal") || std::filesystem::file_size(dir_ / "journal") == 0;
    if (!out.ok) out.error = "the file is gone";
    return out;
  }
  {
    // The file as SQLite sees it, before anything of ours opens it.
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_exec(
          db, "PRAGMA integrity_check",
          [](void* r, int, char** v, char**) {
            *static_cast<std::string*>(r) += v[0] ? v[0] : "";
            return 0;
          },
          &result, nullptr);
    }
    sqlite3_close(db);
    if (result != "ok") {
      out.error = "integrity_check: " + result;
      return out;
    }
  }
  engine::Log log;
  log.SetSink([](auto, auto) {});
  engine::SettingsStore store(log, path);
  const int stage = store.GetInt("Stage", 1);
  out.stage = stage;
  const game::StageDistances model = game::DistanceModel::ForStage(stage);
  const game::StageDistances saved{store.GetInt("Distance", 0), store.GetInt("DistanceTemp", 30),
                                   store.GetInt("StageCheck", 30)};
  if (!(saved == model) || (stage > 1 && store.GetInt("alrFirst", 0) != 1)) {
    out.error = "unreachable: " + State(store);
    return out;
  }
  // The last committed state, or the one begun after it (killed between its commit and the journal line).
  std::ifstream journal(dir_ / "journal");
  std::string line, committed, begun;
  bool open = false;
  while (std::getline(journal, line)) {
    if (line.rfind("P ", 0) == 0) {
      begun = line.substr(2);
      open = true;
    } else if (line == "C" && open) {
      committed = begun;
      open = false;
    }
  }
  const std::string now = State(store);
  if (!committed.empty() && now != committed && !(open && now == begun)) {
    out.error = "lost a commit: file " + now + "; committed " + committed;
    return out;
  }
  out.ok = true;
  return out;
}
