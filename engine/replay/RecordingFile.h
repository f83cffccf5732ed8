#pragma once
#include <string>
#include <string_view>

#include "engine/io/WriteStep.h"

namespace engine {

// Reading and writing recordings on disk. Written files are gzip-compressed (a 15-minute
// game in a window is about a tenth of its text); reading takes compressed and plain text
// alike, so a script written by hand is read as it is.
struct RecordingFile {
  static constexpr size_t kMaxTextBytes = size_t{256} << 20;  // refuse anything larger once unpacked

  // False with `error` set when the file is missing, unreadable, damaged or too large.
  static bool Read(const std::string& path, std::string& text, std::string& error);
  // Writes through a temporary file renamed into place, so a failed write never leaves
  // half a file where a good one was; only a regular file or nothing is replaced (a link,
  // a FIFO or a device at `path` is refused and left as it is).
  // `step`, when set, hears the steps of the write (see RegularFile::Replace).
  static bool Write(const std::string& path, std::string_view text, bool compress, std::string& error,
                    const WriteStep& step = {});
};

}  // namespace engine
