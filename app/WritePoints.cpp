/*
 * Turns write steps into journal lines and a running count that can end the process. StepsOf and
 * SettingsHook hand out callbacks that lead to Reached, so different files share one counter.
 * Those callbacks hold this object's address, so it must outlive the writers that call them.
 */
#include "app/WritePoints.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "app/WholeNumber.h"
#include "engine/io/RegularFile.h"
#include "game/GameScene.h"

WritePoints::WritePoints() {
  std::string error;
  if (const char* path = std::getenv("BULWARK_WRITE_JOURNAL"); path && *path)
    journal_ = engine::RegularFile::OpenToAppend(path, error);
  uint64_t n = 0;
  if (const char* text = std::getenv("BULWARK_KILL_AT_WRITE"); text && ParseWholeNumber(text, INT64_MAX, n, error))
    killAt_ = static_cast<int64_t>(n);
}

WritePoints::~WritePoints() {
  if (journal_ >= 0) ::close(journal_);
}

void WritePoints::Journal(const std::string& line) {
  if (journal_ < 0) return;
  const std::string text = line + "\n";
  // A failed or short write exits at once, so no run continues past a gap in its journal.
  if (::write(journal_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(90);
}

void WritePoints::Reached(std::string_view file, std::string_view step) {
  Journal(std::string(file) + ": " + std::string(step));
  // Counting starts at 1, so the default killAt_ of 0 never matches.
  if (++reached_ == killAt_) std::raise(SIGKILL);
}

engine::WriteStep WritePoints::StepsOf(std::string file) {
  if (!on()) return {};
  return [this, file = std::move(file)](std::string_view step) { Reached(file, step); };
}

engine::SettingsStore::WriteHook WritePoints::SettingsHook() {
  using Point = engine::SettingsStore::WritePoint;
  if (!on()) return {};
  return [this](Point point, std::string_view) {
    if (point == Point::Opened) return Reached("settings", "opened");
    // The first key written after a commit journals the transaction's values before its own step
    // is counted, so a kill at that step still leaves them on record.
    if (point == Point::KeyWritten && !inTransaction_ && store_) {
      inTransaction_ = true;  // the values in memory already hold what it writes
      Journal(kBeginPrefix + OwnedValues(*store_));
    }
    if (point == Point::Committed) inTransaction_ = false;
    Reached("settings", point == Point::Committed ? "committed" : "key written");
  };
}

std::string WritePoints::OwnedValues(const engine::SettingsStore& store) {
  static const std::vector<std::string> keys = game::GameScene::OwnedSettingsKeys();
  std::string line;
  for (const std::string& key : keys) {
    const auto it = store.values().find(key);
    std::string value = "-";
    // Strings get quotes, which keeps a stored "-" apart from a missing key.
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
