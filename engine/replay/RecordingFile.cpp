#include "engine/replay/RecordingFile.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/io/RegularFile.h"

namespace engine {

namespace {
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
  if (!compress) return RegularFile::Replace(path, text, error);
  if (!RegularFile::MayReplace(path, error)) return false;
  const std::string temporary = path + ".part";
  const int fd = RegularFile::CreateFresh(temporary, error);
  if (fd < 0) return false;
  // zlib closes the copy; the descriptor kept here is flushed to disk before the rename.
  gzFile file = gzdopen(::dup(fd), "wb6");
  bool ok = file && (text.empty() || gzwrite(file, text.data(), static_cast<unsigned>(text.size())) > 0);
  if (!ok) error = "cannot write " + path + ": " + (file ? GzError(file) : std::strerror(errno));
  if (file && gzclose(file) != Z_OK && ok) {
    ok = false;
    error = "cannot write " + path;
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "cannot write " + path + ": " + std::strerror(errno);
  }
  ::close(fd);
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  return RegularFile::PutInPlace(temporary, path, error);
}

}  // namespace engine
