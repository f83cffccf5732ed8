/*
 * Keeps one GL texture per picture path and reloads it when the file's time or size changes. Get
 * queues a read with the decoder, NextFrame uploads what has finished, and Collect frees entries
 * left unused. A ticket ties each entry to its latest read, so older results are ignored.
 */
#include "platform/sdl/PictureCache.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/sdl/GlTexture.h"

namespace platform {

namespace {
constexpr uintmax_t kMissing = ~uintmax_t{0};
}

PictureCache::~PictureCache() {
  for (auto& [path, entry] : entries_) Drop(entry);
}

unsigned PictureCache::Get(const std::string& path, std::string& error) {
  std::error_code ec;
  auto written = std::filesystem::last_write_time(path, ec);
  uintmax_t bytes = ec ? kMissing : std::filesystem::file_size(path, ec);
  // Fixed values for a file that cannot be examined make the next Get find nothing changed, so the
  // error is not repeated each frame.
  if (ec) {
    written = {};
    bytes = kMissing;
  }
  auto [it, fresh] = entries_.try_emplace(path);
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (!entry.error.empty()) error = std::exchange(entry.error, {});
  if (!fresh && entry.written == written && entry.bytes == bytes) return entry.texture;
  entry.written = written;
  entry.bytes = bytes;
  if (bytes == kMissing) {
    entry.ticket = 0;  // a read still on its way is of a file that is gone
    Drop(entry);
    error = "no picture at " + path;
    return 0;
  }
  // Outdates a read still under way: if the file changes while ticket 5 is pending, the entry
  // moves to 6 and NextFrame skips result 5.
  entry.ticket = ++nextTicket_;
  decoder_.Decode(path, entry.ticket);
  return entry.texture;
}

void PictureCache::NextFrame() {
  ++frame_;
  decoder_.TakeDone(finished_);
  for (const PictureDecoder::Result& read : finished_) {
    auto it = entries_.find(read.path);
    if (it == entries_.end() || it->second.ticket != read.ticket) continue;  // dropped or read again since
    Entry& entry = it->second;
    entry.ticket = 0;
    if (read.pixels.empty()) {
      Drop(entry);
      entry.error = read.error;
    } else {
      Upload(read, entry);
    }
  }
  finished_.clear();
}

void PictureCache::Upload(const PictureDecoder::Result& read, Entry& entry) {
  GLint previous = 0, alignment = 4, rowLength = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  if (!entry.texture) glGenTextures(1, &entry.texture);
  BindSmoothTexture(entry.texture);
  // Decoded rows have no padding: at width 3 a row is 12 bytes, but an alignment of 8 would make
  // GL step 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, read.width, read.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void PictureCache::Drop(Entry& entry) {
  if (entry.texture) glDeleteTextures(1, &entry.texture);
  entry.texture = 0;
}

void PictureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used at frame 10 survives through frame 130 and goes at 131.
    if (frame_ - it->second.lastUsed <= kUnusedFrames) {
      ++it;
      continue;
    }
    Drop(it->second);
    it = entries_.erase(it);
  }
}

}  // namespace platform
