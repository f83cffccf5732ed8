/*
 * Moves a recording's text between memory and disk, through zlib except when writing plain text.
 * Read unpacks the file chunk by chunk into a string and trusts the result only after closing the
 * stream. Write fills a ".part" file beside the target and renames it once everything, closing
 * included, has succeeded.
 */
#include "engine/replay/RecordingFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
// On Z_ERRNO the cause lies in the file system, so errno has the useful text. Call it before
// gzclose, which frees the state gzerror reads.
std::string GzError(gzFile file) {
  int code = 0;
  const char* text = gzerror(file, &code);
  if (code == Z_ERRNO) return std::strerror(errno);
  return text && *text ? text : "unknown error";
}
}  // namespace

bool RecordingFile::Read(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  char chunk[1 << 16];
  for (;;) {
    const int n = gzread(file, chunk, sizeof chunk);
    if (n < 0) {
      error = path + " is damaged: " + GzError(file);
      gzclose(file);
      return false;
    }
    if (n == 0) break;
    // Tested before appending and on the unpacked size, so a small file that unpacks to a huge one
    // can't fill the memory.
    if (text.size() + static_cast<size_t>(n) > kMaxTextBytes) {
      error = path + " is larger than any recording can be";
      gzclose(file);
      return false;
    }
    text.append(chunk, static_cast<size_t>(n));
  }
  // gzread reports a stream cut short only as its end; gzclose_r says whether it was whole.
  const int closed = gzclose(file);
  if (closed == Z_OK) return true;
  error = path + (closed == Z_BUF_ERROR ? " is damaged: the compressed data is cut short" : " is damaged");
  return false;
}

bool RecordingFile::Write(const std::string& path, std::string_view text, bool compress, std::string& error) {
  const std::string temporary = path + ".part";
  bool ok = false;
  if (compress) {
    gzFile file = gzopen(temporary.c_str(), "wb6");
    if (file) {
      // gzwrite returns 0 on an error, but also for zero bytes, so empty text is counted as
      // written without calling it.
      ok = text.empty() || gzwrite(file, text.data(), static_cast<unsigned>(text.size())) > 0;
      if (!ok) error = "cannot write " + path + ": " + GzError(file);
      // Closing flushes data zlib still holds, so a full disk may show up only here. An earlier
      // error keeps its message.
      if (gzclose(file) != Z_OK && ok) {
        ok = false;
        error = "cannot write " + path;
      }
    } else {
      error = "cannot open " + temporary + " for writing: " + std::strerror(errno);
    }
  } else if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the expression so the file is closed even after a short write.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
  } else {
    error = "cannot open " + temporary + " for writing: " + std::strerror(errno);
  }
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temporary, path, ec);
    if (ec) error = "cannot put " + path + " in place: " + ec.message();
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

}  // namespace engine
