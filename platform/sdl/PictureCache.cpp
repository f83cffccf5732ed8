#include "platform/sdl/PictureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>  // implemented in Debian's libstb

namespace platform {

namespace {
constexpr uintmax_t kMissing = ~uintmax_t{0};
}

PictureCache::~PictureCache() {
  for (auto& [path, entry] : entries_)
    if (entry.texture) glDeleteTextures(1, &entry.texture);
}

unsigned PictureCache::Get(const std::string& path, std::string& error) {
  std::error_code ec;
  auto written = std::filesystem::last_write_time(path, ec);
  uintmax_t bytes = ec ? kMissing : std::filesystem::file_size(path, ec);
  if (ec) {
    written = {};
    bytes = kMissing;
  }
  auto [it, fresh] = entries_.try_emplace(path);
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (!fresh && entry.written == written && entry.bytes == bytes) return entry.texture;
  entry.written = written;
  entry.bytes = bytes;
  bool loaded = false;
  if (bytes == kMissing)
    error = "no picture at " + path;
  else
    loaded = Load(path, entry, error);
  if (!loaded && entry.texture) {
    glDeleteTextures(1, &entry.texture);
    entry.texture = 0;
  }
  return entry.texture;
}

bool PictureCache::Load(const std::string& path, Entry& entry, std::string& error) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    error = "cannot read the picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return false;
  }
  if (width > kMaxSide || height > kMaxSide) {
    stbi_image_free(pixels);
    error = "the picture " + path + " is larger than " + std::to_string(kMaxSide) + " pixels a side";
    return false;
  }
  GLint previous = 0, alignment = 4, rowLength = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  if (!entry.texture) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  stbi_image_free(pixels);
  return true;
}

void PictureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed <= kUnusedFrames) {
      ++it;
      continue;
    }
    if (it->second.texture) glDeleteTextures(1, &it->second.texture);
    it = entries_.erase(it);
  }
}

}  // namespace platform
