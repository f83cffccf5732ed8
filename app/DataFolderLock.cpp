/*
 * Claims a folder through a non-blocking flock on a file inside it, held for as long as the
 * descriptor stays open.
 */
#include "app/DataFolderLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "engine/io/RegularFile.h"

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::State DataFolderLock::Take(const std::filesystem::path& dir) {
  std::string error;
  fd_ = engine::RegularFile::OpenToAppend((dir / kFileName).string(), error);
  if (fd_ < 0) return state_ = State::Unavailable;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return state_ = State::Held;
  // errno is read before close, which may overwrite it.
  state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
  ::close(fd_);
  fd_ = -1;
  return state_;
}
