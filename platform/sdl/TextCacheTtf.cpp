// The desktop's text: SDL_ttf with the DejaVu faces found through fontconfig.
#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/FontLookup.h"
#include "platform/sdl/TextCache.h"

namespace platform {

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.id);
  for (const Font& f : fonts_) TTF_CloseFont(f.font);
  if (ttfInitialised_) TTF_Quit();
}

bool TextCache::Init(std::string& error) {
  if (!FontLookup::FindBoth(kFontFamily, regularFile_, boldFile_, error)) return false;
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
  out.id = NewTexture();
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

}  // namespace platform
