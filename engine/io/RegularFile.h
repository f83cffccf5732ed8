#pragma once
#include <string>
#include <string_view>

#include "engine/io/WriteStep.h"

namespace engine {

// Opening the files the game writes so that nothing else is ever written through them:
// never following a symbolic link, never waiting on a FIFO, never touching a device. A
// path holding anything but a regular file is refused with `error` saying what is there.
// The descriptors returned are the caller's to close.
struct RegularFile {
  // Opens `path` for appending, creating it if missing; -1 when refused.
  static int OpenToAppend(const std::string& path, std::string& error);
  // Opens `path` for writing from empty, creating it if missing; -1 when refused.
  static int OpenToRewrite(const std::string& path, std::string& error);
  // Creates `path` afresh: a regular file left there (a write cut short) is replaced,
  // anything else is refused; -1 when refused.
  static int CreateFresh(const std::string& path, std::string& error);
  // True when `path` holds a regular file or nothing, so a rename may put a file there.
  static bool MayReplace(const std::string& path, std::string& error);
  // Writes `bytes` whole to `path` through `path`.part, flushed to disk before it is
  // renamed into place; what was at `path` stays as it was when anything fails. `step`,
  // when set, hears "temporary written" and "in place".
  static bool Replace(const std::string& path, std::string_view bytes, std::string& error, const WriteStep& step = {});
  // Renames a finished `temporary` over `path` when MayReplace allows it; on failure the
  // temporary is removed.
  static bool PutInPlace(const std::string& temporary, const std::string& path, std::string& error);
  // The last `maxBytes` of `path` (all of it when shorter); false when it is missing,
  // unreadable or not a regular file.
  static bool ReadTail(const std::string& path, size_t maxBytes, std::string& text);
  // "a FIFO", "a directory", ... for the mode of a file that is not regular.
  static std::string Kind(unsigned mode);
};

}  // namespace engine
