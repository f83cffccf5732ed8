#include "engine/replay/RecordingFile.h"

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

// The gzip form of `text` (level 6, as gzip itself writes by default).
bool Gzip(std::string_view text, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(text.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  return done;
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

bool RecordingFile::Write(const std::string& path, std::string_view text, bool compress, std::string& error,
                          const WriteStep& step) {
  if (!compress) return RegularFile::Replace(path, text, error, step);
  // Packed in memory, then written as any other file is: no second descriptor for zlib,
  // which the WebAssembly build's file system cannot duplicate once a file was made fresh.
  std::string packed;
  if (!Gzip(text, packed)) {
    error = "cannot write " + path + ": cannot compress the recording";
    return false;
  }
  return RegularFile::Replace(path, packed, error, step);
}

}  // namespace engine
