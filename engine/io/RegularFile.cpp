/*
 * Opens, replaces and reads files while refusing a path whose last name is a link, a FIFO, a
 * folder or a device. The opens for writing share OpenRegular, which opens first and then checks
 * the descriptor, so the file checked is the file written. Replace depends on its order: check the
 * target, write and sync path.part, then rename it over the target.
 */
#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

std::string Refused(const std::string& path, const std::string& what) {
  return path + " is " + what + ", not a regular file; it is left as it is";
}

// Opens without following a link or waiting for a FIFO's reader, then proves the file
// regular before anything is written; the descriptor blocks again from then on.
int OpenRegular(const std::string& path, int flags, std::string& error) {
  // A link as the last name fails here with ELOOP, and a FIFO that nobody reads fails with ENXIO
  // where a plain open would wait.
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP)
      error = Refused(path, "a symbolic link");
    else if (e == ENXIO)
      error = Refused(path, "a FIFO");
    else if (e == EISDIR)
      error = Refused(path, "a directory");
    else
      error = "cannot open " + path + ": " + std::strerror(e);
    // Building the message may change errno, and CreateFresh tests it for EEXIST after this
    // returns.
    errno = e;
    return -1;
  }
  struct stat st {};
  // A FIFO that has a reader can be opened without an error, so the type is checked on the
  // descriptor itself.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = Refused(path, RegularFile::Kind(st.st_mode));
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take only part of the bytes: of 10, a return of 4 leaves 6 for the next pass.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string RegularFile::Kind(unsigned mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

int RegularFile::OpenToAppend(const std::string& path, std::string& error) {
  return OpenRegular(path, O_CREAT | O_APPEND, error);
}

int RegularFile::OpenToRewrite(const std::string& path, std::string& error) {
  // Truncated only once it is proven regular: O_TRUNC would act before the check.
  const int fd = OpenRegular(path, O_CREAT, error);
  if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

// O_EXCL fails on a name that exists, so old contents are never reused. A leftover costs the first
// attempt and is unlinked; the second creates the file, or gives up if the name was taken again.
int RegularFile::CreateFresh(const std::string& path, std::string& error) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = OpenRegular(path, O_CREAT | O_EXCL, error);
    if (fd >= 0 || errno != EEXIST) return fd;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      error = Refused(path, Kind(st.st_mode));
      return -1;
    }
    ::unlink(path.c_str());  // our own leftover: the name goes, nothing is written through it
  }
  error = "cannot create " + path + ": it keeps coming back";
  return -1;
}

bool RegularFile::ReadTail(const std::string& path, size_t maxBytes, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    const off_t size = st.st_size;
    // With 1000 bytes in the file and a maxBytes of 300, reading starts at 700.
    const off_t from = size > static_cast<off_t>(maxBytes) ? size - static_cast<off_t>(maxBytes) : 0;
    text.resize(static_cast<size_t>(size - from));
    const ssize_t n = ::pread(fd, text.data(), text.size(), from);
    ok = n >= 0;
    // The file may have shrunk since fstat, so the text is cut to what pread returned.
    text.resize(ok ? static_cast<size_t>(n) : 0);
  }
  ::close(fd);
  return ok;
}

bool RegularFile::MayReplace(const std::string& path, std::string& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot look at " + path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  error = Refused(path, Kind(st.st_mode));
  return false;
}

bool RegularFile::PutInPlace(const std::string& temporary, const std::string& path, std::string& error) {
  bool ok = MayReplace(path, error);
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot put " + path + " in place: " + std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool RegularFile::Replace(const std::string& path, std::string_view bytes, std::string& error, const WriteStep& step) {
  // Checked before any work, so a refused path leaves no .part file; PutInPlace checks again
  // because the path may have changed during the write.
  if (!MayReplace(path, error)) return false;
  const std::string temporary = path + ".part";
  const int fd = CreateFresh(temporary, error);
  if (fd < 0) return false;
  // Synced before the rename, so that a power cut does not leave the name on data that never
  // reached the disk.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    if (error.empty()) error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (step) step("temporary written");
  if (!PutInPlace(temporary, path, error)) return false;
  if (step) step("in place");
  return true;
}

}  // namespace engine
