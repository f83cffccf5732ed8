#pragma once
#include <filesystem>
#include <string>

// One copy of the game at a time writes a data folder. The first launch holds a lock
// on bulwark.lock there while it runs (the system drops it when the process ends, even
// killed); a second launch on the same folder plays from the saved progress and writes
// nothing there, so two copies never number events alike or save over each other.
class DataFolderLock {
public:
  static constexpr const char* kFileName = "bulwark.lock";
  enum class State { Held, InUse, Unavailable };  // Unavailable: no lock to be had (a read-only folder)

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Never waits: a folder in use answers at once.
  State Take(const std::filesystem::path& dir);
  bool inUse() const { return state_ == State::InUse; }

private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};
