#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The saved-progress folder of the page: a folder in memory (mounted over IndexedDB by
// page-prelude.js before the program starts) whose files are copied to IndexedDB after
// every frame that changed one. SQLite commits each write to the file at once, so a won
// stage or a purchase reaches IndexedDB within a frame or two of being made.
class WebStore {
public:
  static constexpr const char* kFolder = "/data";

  explicit WebStore(std::vector<std::string> files) : files_(std::move(files)), seen_(files_.size()) {}
  // After each frame: starts a copy when a file changed since the last one.
  void AfterFrame();
  // True when no copy is running or waiting.
  static bool Idle();
  int copiesStarted() const { return copies_; }

private:
  struct Seen {
    double changed = -1;  // milliseconds; -1: not there
    long long size = -1;
    bool operator==(const Seen&) const = default;
  };
  std::vector<std::string> files_;  // names in kFolder
  std::vector<Seen> seen_;          // as each was after the last frame
  int copies_ = 0;
};

}  // namespace platform
