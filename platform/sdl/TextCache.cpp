/*
 * Looks labels up by text, rounded size and weight, renders them on a miss and frees textures that
 * fall out of use. Get stamps each hit with the frame counter, and both ways of freeing read that
 * stamp: EvictOldest when the map is full, Collect by age. The textures belong to the map, so a
 * pointer from Get holds only until its entry is erased.
 */
#include "platform/sdl/TextCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/sdl/GlTexture.h"

namespace platform {

size_t TextCache::Hash::operator()(const KeyView& k) const {
  const size_t h = std::hash<std::string_view>{}(k.text);
  return h ^ (static_cast<size_t>(k.pixelSize) * 0x9e3779b97f4a7c15ULL) ^ (k.bold ? 0x5bd1e995ULL : 0);
}

int TextCache::RoundedPixelSize(float pixelSize) {
  // Written as a negation so that NaN also lands on 1.
  if (!(pixelSize >= 1.0f)) return 1;
  const float clamped = std::min(pixelSize, 512.0f);
  if (clamped <= 16.0f) return static_cast<int>(std::lround(clamped));
  const float step = std::log(1.06f);
  // 100 is 31.45 steps of 6% above 16, rounds to 31 steps and gives 97.
  return static_cast<int>(std::lround(16.0f * std::exp(std::round(std::log(clamped / 16.0f) / step) * step)));
}

// A label's texture, bound: smooth when scaled, never repeated at its edges.
unsigned TextCache::NewTexture() {
  unsigned id = 0;
  glGenTextures(1, &id);
  BindSmoothTexture(id);
  return id;
}

const TextCache::Texture* TextCache::Get(std::string_view text, float pixelSize, bool bold) {
  if (text.empty()) return nullptr;
  const int size = RoundedPixelSize(pixelSize);
  auto it = entries_.find(KeyView{text, size, bold});
  if (it == entries_.end()) {
    Texture texture;
    // Rendering comes first, so a failure evicts nothing and is tried again on the next call.
    if (!Render(text, size, bold, texture)) return nullptr;
    if (entries_.size() >= kMaxEntries) EvictOldest();
    it = entries_.emplace(Key{std::string(text), size, bold}, Entry{texture, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return &it->second.texture;
}

void TextCache::EvictOldest() {
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
  if (oldest == entries_.end()) return;
  glDeleteTextures(1, &oldest->second.texture.id);
  entries_.erase(oldest);
}

void TextCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      glDeleteTextures(1, &it->second.texture.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
