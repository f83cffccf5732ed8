#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace testing_support {

// Makes a folder unwritable for as long as it lives: by permissions, and for root (whom
// permissions do not stop) by the immutable attribute. `ok()` is false where neither
// holds, e.g. on a file system without the attribute.
class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
    ::chmod(dir_.c_str(), 0555);
    if (::geteuid() == 0) immutable_ = SetImmutable(true);
    const auto probe = dir_ / ".write-probe";
    { std::ofstream(probe) << "x"; }
    ok_ = !std::filesystem::exists(probe);
    std::error_code ec;
    std::filesystem::remove(probe, ec);
  }
  ~ReadOnlyFolder() {
    if (immutable_) SetImmutable(false);
    ::chmod(dir_.c_str(), 0755);
  }
  bool ok() const { return ok_; }

private:
  bool SetImmutable(bool on) {
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  std::filesystem::path dir_;
  bool immutable_ = false;
  bool ok_ = false;
};

}  // namespace testing_support
