#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Labels rendered into GL textures (by SDL_ttf on the desktop, by the browser in a page), kept per string, pixel size
// and weight. Text is rendered white and tinted when drawn, so a colour change costs nothing. An entry unused for a few
// seconds is freed, and the cache never holds more than a budget.
class TextCache {
public:
  static constexpr const char* kFontFamily = "DejaVu Sans";  // found through fontconfig
  static constexpr size_t kMaxEntries = 512;
  static constexpr int64_t kUnusedFrames = 120;  // frames an entry survives unused

  struct Texture {
    unsigned id = 0;
    int width = 0;  // pixels
    int height = 0;
    int pixelSize = 0;  // the line height it was rendered at
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Finds and opens both faces; false with a message naming the missing font.
  bool Init(std::string& error);
  // The texture of `text` at about `pixelSize` (a rounded size: scale it to the exact
  // one); nullptr for empty text or text SDL_ttf cannot render.
  const Texture* Get(std::string_view text, float pixelSize, bool bold);
  // Starts a frame; frees what has not been used for a while.
  void NextFrame() { ++frame_; }
  void Collect();
  size_t size() const { return entries_.size(); }

  // The size glyphs are rendered at for a wanted line height: exact for small sizes,
  // in steps of about 6% above, so a growing label reuses a few textures.
  static int RoundedPixelSize(float pixelSize);

private:
  struct Key {
    std::string text;
    int pixelSize;
    bool bold;
  };
  struct KeyView {
    std::string_view text;
    int pixelSize;
    bool bold;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.pixelSize, k.bold}); }
  };
  struct Equal {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.pixelSize, k.bold}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = View(a), y = View(b);
      return x.pixelSize == y.pixelSize && x.bold == y.bold && x.text == y.text;
    }
  };
  struct Entry {
    Texture texture;
    int64_t lastUsed = 0;
  };
  struct Font {
    int pixelSize;
    bool bold;
    TTF_Font* font;
  };

  TTF_Font* FontFor(int pixelSize, bool bold);
  static unsigned NewTexture();  // bound, its filtering and edges set
  bool Render(std::string_view text, int pixelSize, bool bold, Texture& out);
  void EvictOldest();

  std::unordered_map<Key, Entry, Hash, Equal> entries_;
  std::vector<Font> fonts_;
  std::string regularFile_;
  std::string boldFile_;
  std::string scratch_;  // the text with a terminating zero, for SDL_ttf
  float lineHeightPerPoint_ = 1.0f;
  int64_t frame_ = 0;
  bool ttfInitialised_ = false;
};

}  // namespace platform
