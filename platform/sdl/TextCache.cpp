#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/sdl/FontLookup.h"

namespace platform {

size_t TextCache::Hash::operator()(const KeyView& k) const {
  const size_t h = std::hash<std::string_view>{}(k.text);
  return h ^ (static_cast<size_t>(k.pixelSize) * 0x9e3779b97f4a7c15ULL) ^ (k.bold ? 0x5bd1e995ULL : 0);
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.id);
  for (const Font& f : fonts_) TTF_CloseFont(f.font);
  if (ttfInitialised_) TTF_Quit();
}

bool TextCache::Init(std::string& error) {
  if (!FontLookup::Find(kFontFamily, false, regularFile_, error) ||
      !FontLookup::Find(kFontFamily, true, boldFile_, error))
    return false;
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  ttfInitialised_ = true;
  // A font's line is taller than its point size; measure it once for the conversion.
  TTF_Font* probe = TTF_OpenFont(regularFile_.c_str(), 100);
  if (!probe) {
    error = "cannot open " + regularFile_ + ": " + TTF_GetError();
    return false;
  }
  lineHeightPerPoint_ = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
  TTF_CloseFont(probe);
  if (!FontFor(16, true)) {
    error = "cannot open " + boldFile_ + ": " + TTF_GetError();
    return false;
  }
  return true;
}

int TextCache::RoundedPixelSize(float pixelSize) {
  if (!(pixelSize >= 1.0f)) return 1;
  const float clamped = std::min(pixelSize, 512.0f);
  if (clamped <= 16.0f) return static_cast<int>(std::lround(clamped));
  const float step = std::log(1.06f);
  return static_cast<int>(std::lround(16.0f * std::exp(std::round(std::log(clamped / 16.0f) / step) * step)));
}

TTF_Font* TextCache::FontFor(int pixelSize, bool bold) {
  for (const Font& f : fonts_)
    if (f.pixelSize == pixelSize && f.bold == bold) return f.font;
  const int points = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) / lineHeightPerPoint_)));
  TTF_Font* font = TTF_OpenFont((bold ? boldFile_ : regularFile_).c_str(), points);
  if (!font) return nullptr;
  if (fonts_.size() >= 32) {  // a few sizes are in use at any time
    TTF_CloseFont(fonts_.front().font);
    fonts_.erase(fonts_.begin());
  }
  fonts_.push_back({pixelSize, bold, font});
  return font;
}

const TextCache::Texture* TextCache::Get(std::string_view text, float pixelSize, bool bold) {
  if (text.empty()) return nullptr;
  const int size = RoundedPixelSize(pixelSize);
  auto it = entries_.find(KeyView{text, size, bold});
  if (it == entries_.end()) {
    Texture texture;
    if (!Render(text, size, bold, texture)) return nullptr;
    if (entries_.size() >= kMaxEntries) EvictOldest();
    it = entries_.emplace(Key{std::string(text), size, bold}, Entry{texture, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return &it->second.texture;
}

bool TextCache::Render(std::string_view text, int pixelSize, bool bold, Texture& out) {
  TTF_Font* font = FontFor(pixelSize, bold);
  if (!font) return false;
  scratch_.assign(text);
  // Wrapping at 0 breaks lines only at newlines.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!rendered) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);  // ABGR8888 here: bytes R, G, B, A
  SDL_FreeSurface(rendered);
  if (!rgba) return false;
  glGenTextures(1, &out.id);
  glBindTexture(GL_TEXTURE_2D, out.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  // Rows go in top first, so texture row 0 is the top of the text.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  out.width = rgba->w;
  out.height = rgba->h;
  out.pixelSize = pixelSize;
  SDL_FreeSurface(rgba);
  return true;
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
