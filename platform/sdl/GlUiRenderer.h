#pragma once
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/ui/Color32.h"
#include "engine/ui/Rect.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/ScreenTint.h"
#include "platform/sdl/TextCache.h"

namespace engine {
class Widget;
class Canvas;
class Image;
class Scene;
class Text;
struct Sprite;
}  // namespace engine

namespace platform {

// Draws the live canvases over the 3D picture, each in hierarchy order: images as
// solid or rounded rectangles, fades, circles and the code-built sprites (shapes computed
// per pixel, smooth at any size), pictures from files and texture sources, labels through
// the text cache, widgets tinted by their state (a pressed or non-takesPresses button is
// darker). Quads in a row that share a texture and a shader family go out in one
// instanced draw. A layer of one colour over the whole screen is folded into what it
// covers instead of drawn (see FoldScreenLayers), and what an opaque panel hides is not
// drawn (CutCoveredParts).
class GlUiRenderer {
public:
  struct Stats {
    int drawCalls = 0;
    int quads = 0;
    int texts = 0;
    double pixels = 0;  // the area of every quad within the viewport: the pass's fill
  };
  // Names of the sprites built in code; any other name draws as a solid rectangle.
  static constexpr const char* kSpriteNames[] = {"Ring", "Triangle", "Pause", "Cross", "Check"};

  GlUiRenderer() = default;
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  bool Init(std::string& error);
  // A picture made elsewhere on the GPU (a playing clip), drawn in place of the sprite of
  // that name, tinted by the image's colour. The source gets the size in pixels the image
  // is drawn at and returns its GL texture (first row at the top), or 0 while it has no
  // picture: nothing is drawn then. It is asked every frame the image is live, seen or
  // not. An empty source removes the name's.
  using TextureSource = std::function<unsigned(int width, int height)>;
  void SetTextureSource(const std::string& spriteName, TextureSource source);
  // A short note for the player near the bottom of the screen (empty: none), at `alpha`,
  // clear of every shown control.
  void SetNote(std::string text, float alpha) {
    note_ = std::move(text);
    noteAlpha_ = alpha;
  }
  // Where the last frame drew the note (pixels, y from the bottom); empty for none.
  const engine::Rect& noteRect() const { return noteRect_; }
  // Gathers the frame's quads from the live canvases, before the 3D picture is drawn:
  // the layers of colour over the whole screen tint it too (underTint).
  void Prepare(engine::Scene& scene, glm::ivec2 viewport);
  // What the UI's screen-wide layers do to the picture drawn before it.
  const ScreenTint& underTint() const { return underTint_; }
  // Draws what Prepare gathered.
  void Draw(glm::ivec2 viewport);
  // Where a label's glyphs are drawn, in pixels (y from the bottom), and how much it was
  // shrunk to fit its rectangle (1: not at all); an empty rectangle for nothing drawn.
  struct TextPlace {
    engine::Rect rect;
    float fit = 1;
    unsigned texture = 0;  // the glyphs' GL texture
  };
  TextPlace PlaceText(const engine::Text& text);
  void CollectText() { text_.Collect(); }
  void CollectPictures() { pictures_.Collect(); }
  PictureCache& pictures() { return pictures_; }
  const Stats& stats() const { return stats_; }
  TextCache& text() { return text_; }

private:
  // Per-instance data, as the shader's attributes 1 to 5 read it.
  struct Quad {
    float rect[4];   // x, y, width, height in pixels (y from the bottom)
    float clip[4];   // min x, min y, max x, max y: drawn only inside
    float color[4];  // rgba 0..1
    float shape[4];  // kind, corner radius in pixels, 0, 0
    float uv[4];     // u0, v0 at the top left, u1, v1 at the bottom right
    float tint[4];   // of the layers folded over it: add rgb, keep
  };
  static constexpr unsigned kQuadAttributes = sizeof(Quad) / (4 * sizeof(float));
  struct Batch {
    unsigned texture;  // 0: shapes only, any texture will do
    size_t first;
    size_t count;
    int family;  // the shader that draws it
  };
  static constexpr int kFamilies = 4;
  struct Family {
    GlProgram program;
    int viewportUniform = -1;
    int textureUniform = -1;
  };
  struct Tint {
    const engine::Image* image;
    engine::Color32 color;
  };

  void AddCanvas(const engine::Canvas& canvas);
  void AddImage(const engine::Image& image, float pixelsPerUnit);
  // The texture drawn for a texture source or a picture file; 0: none.
  unsigned SourceTexture(const engine::Image& image, const engine::Rect& rect);
  bool Fed(const engine::Sprite& sprite) const;  // named, and a texture source draws it
  void AddText(const engine::Text& text);
  void Push(const Quad& quad, unsigned texture);
  void FoldScreenLayers(glm::ivec2 viewport);
  void CutCoveredParts();
  void AddToBatch(size_t index);  // adds quad `index` to the last batch or starts one
  void PushShape(float x, float y, float w, float h, engine::Color32 color, float kind, float radius,
                 unsigned texture = 0);
  void AddFocusRing(const engine::Scene& scene);
  void AddNote(engine::Scene& scene, glm::ivec2 viewport);

  std::array<Family, kFamilies> families_;  // one shader per family of kinds
  unsigned vao_ = 0;
  unsigned cornerBuffer_ = 0;
  unsigned quadBuffer_ = 0;
  size_t quadCapacity_ = 0;
  unsigned whiteTexture_ = 0;
  TextCache text_;
  PictureCache pictures_;
  std::string note_;
  float noteAlpha_ = 0;
  engine::Rect noteRect_;
  std::vector<engine::Widget*> controls_;  // kept, so that placing the note does not allocate
  std::vector<Quad> quads_;
  std::vector<unsigned> textures_;  // each quad's, 0 for none
  struct Cover {
    size_t index;       // of the opaque quad
    engine::Rect rect;  // the whole pixels it hides
  };
  static constexpr float kCoverArea = 64 * 64;  // pixels: smaller covers are not worth the cutting
  std::vector<Cover> covers_;
  std::vector<Quad> cut_;  // kept, so that cutting allocates nothing once warmed up
  std::vector<unsigned> cutTextures_;
  std::vector<Batch> batches_;
  ScreenTint underTint_;
  std::vector<Tint> tints_;
  std::unordered_set<std::string> unknownSprites_;  // each reported once
  std::vector<std::pair<std::string, TextureSource>> textureSources_;
  Stats stats_;
};

}  // namespace platform
