// The browser's text: the page's own font engine draws each label (web-library.js), the
// same way the desktop's SDL_ttf does: white on clear, one texture per label and size.
// It costs nothing to download (the desktop's two DejaVu faces are 1.4 MB) and draws
// every script the phone has fonts for; a page with DejaVu Sans installed lays text out
// as the desktop does, elsewhere the phone's sans-serif face stands in.
#include <epoxy/gl.h>

#include "platform/sdl/TextCache.h"

extern "C" {  // web-library.js
double bulwark_text_line_height_per_point();
int bulwark_text_render(const char* text, int pixelSize, int bold, unsigned texture, int* size);
}

namespace platform {

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.id);
}

bool TextCache::Init(std::string&) {
  lineHeightPerPoint_ = static_cast<float>(bulwark_text_line_height_per_point());
  return true;
}

bool TextCache::Render(std::string_view text, int pixelSize, bool bold, Texture& out) {
  scratch_.assign(text);
  out.id = NewTexture();
  int size[2] = {0, 0};
  if (!bulwark_text_render(scratch_.c_str(), pixelSize, bold, out.id, size)) {
    glDeleteTextures(1, &out.id);
    return false;
  }
  out.width = size[0];
  out.height = size[1];
  out.pixelSize = pixelSize;
  return true;
}

}  // namespace platform
