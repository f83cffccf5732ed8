#include "platform/sdl/GlUiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace platform {

namespace {

enum Kind { kSolid = 0, kRounded, kEllipse, kText, kRing, kTriangle, kPause, kCross, kCheck, kPicture, kFade };

// A quad is drawn only where its clip lets it show (a bar's fill, a list cut by its
// frame): what is clipped away costs no pixels.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aClip;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aUv;
layout(location = 6) in vec4 aTint;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vUv;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out vec2 vShape;
flat out vec4 vTint;
void main() {
  vec2 low = max(aRect.xy, aClip.xy);
  vec2 high = max(min(aRect.xy + aRect.zw, aClip.zw), low);
  vec2 pixel = mix(low, high, aCorner);
  vec2 along = (pixel - aRect.xy) / max(aRect.zw, vec2(1e-6));
  vHalf = aRect.zw * 0.5;
  vLocal = pixel - (aRect.xy + vHalf);
  vUv = vec2(mix(aUv.x, aUv.z, along.x), mix(aUv.y, aUv.w, 1.0 - along.y));
  vColor = aColor;
  vShape = aShape.xy;
  vTint = aTint;
  gl_Position = vec4(pixel / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes as signed distances in pixels (negative inside), so edges are smooth at any size,
// each colour under the tint of the screen-wide layers drawn over it (ScreenTint).
// Built once per family of kinds (FAMILY, see FamilyOf): a software renderer runs every
// branch of a shader for every pixel, so the screen-sized solid and faded panels must not
// pay for the glyphs' distance functions or a texture read.
constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec2 vUv;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in vec2 vShape;
flat in vec4 vTint;  // ScreenTint: rgb * w + xyz
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

void emit(vec4 c) { fragColor = vec4(c.rgb * vTint.w + vTint.xyz, c.a); }

float box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

void main() {
  int kind = int(vShape.x + 0.5);
  vec2 p = vLocal;
  float s = min(vHalf.x, vHalf.y);
#if FAMILY == 0
  if (kind == 10) {  // a fade: opaque edge at the top (shape 0) or the bottom (1)
    float fromEdge = vShape.y < 0.5 ? vHalf.y - p.y : vHalf.y + p.y;
    float t = clamp(fromEdge / max(2.0 * vHalf.y, 1e-3), 0.0, 1.0);
    emit(vec4(vColor.rgb, 1.0 - pow(1.0 - min(vColor.a, 0.999), 1.0 - t)));
    return;
  }
  emit(vColor);
#elif FAMILY == 2
  if (kind == 9) {
    vec4 picture = texture(uTexture, vUv);
    emit(vec4(picture.rgb * vColor.rgb, picture.a * vColor.a));
    return;
  }
  float alpha = texture(uTexture, vUv).a;
  if (alpha <= 0.0) discard;
  emit(vec4(vColor.rgb, vColor.a * alpha));
#else
  float d;
#if FAMILY == 1
  if (kind == 1) d = box(p, vHalf, min(vShape.y, s));
  else d = (length(p / max(vHalf, vec2(1e-3))) - 1.0) * s;
#else
  if (kind == 4) d = abs((length(p / max(vHalf, vec2(1e-3))) - 1.0) * s + 0.12 * s) - 0.12 * s;
  else if (kind == 5) d = triangle(p, vec2(-0.55, -0.7) * s, vec2(-0.55, 0.7) * s, vec2(0.75, 0.0) * s);
  else if (kind == 6) d = min(box(p - vec2(0.35 * s, 0.0), vec2(0.16, 0.65) * s, 0.04 * s),
                              box(p + vec2(0.35 * s, 0.0), vec2(0.16, 0.65) * s, 0.04 * s));
  else if (kind == 7) d = min(segment(p, vec2(-0.6) * s, vec2(0.6) * s), segment(p, vec2(-0.6, 0.6) * s, vec2(0.6, -0.6) * s)) - 0.14 * s;
  else d = min(segment(p, vec2(-0.55, 0.0) * s, vec2(-0.15, -0.45) * s),
               segment(p, vec2(-0.15, -0.45) * s, vec2(0.6, 0.5) * s)) - 0.13 * s;
#endif
  float alpha = clamp(0.5 - d, 0.0, 1.0);
  if (alpha <= 0.0) discard;
  emit(vec4(vColor.rgb, vColor.a * alpha));
#endif
}
)";

// The shader family that draws a kind: 0 solid and fade, 1 rounded rectangle and
// ellipse, 2 text and pictures, 3 the code-built glyphs.
int FamilyOf(float kind) {
  switch (static_cast<int>(kind)) {
    case kSolid:
    case kFade:
      return 0;
    case kRounded:
    case kEllipse:
      return 1;
    case kText:
    case kPicture:
      return 2;
    default:
      return 3;
  }
}

// Writes four floats to `out`, scaling each channel from 0..255 to 0..1; 51 becomes 0.2.
void ToFloats(engine::Color32 c, float* out) {
  out[0] = c.r / 255.0f;
  out[1] = c.g / 255.0f;
  out[2] = c.b / 255.0f;
  out[3] = c.a / 255.0f;
}

float KindOf(const engine::Sprite& sprite, bool& unknown) {
  unknown = false;
  switch (sprite.shape) {
    case engine::Sprite::Shape::Solid:
      return kSolid;
    case engine::Sprite::Shape::RoundedRect:
      return kRounded;
    case engine::Sprite::Shape::Circle:
      return kEllipse;
    case engine::Sprite::Shape::Picture:  // one that cannot be read
      return kSolid;
    case engine::Sprite::Shape::Fade:
      return kFade;
    case engine::Sprite::Shape::Named:
      break;
  }
  for (int i = 0; i < 5; ++i)
    if (sprite.name == GlUiRenderer::kSpriteNames[i]) return static_cast<float>(kRing + i);
  unknown = true;
  return kSolid;
}

}  // namespace

// Needs the GL context still current. The zero checks cover a renderer whose Init never ran or
// stopped early.
GlUiRenderer::~GlUiRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (cornerBuffer_) glDeleteBuffers(1, &cornerBuffer_);
  if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

bool GlUiRenderer::Init(std::string& error) {
  if (!text_.Init(error)) return false;
  for (int family = 0; family < kFamilies; ++family) {
    const std::string fragment = "#define FAMILY " + std::to_string(family) + "\n" + kFragment;
    Family& f = families_[static_cast<size_t>(family)];
    if (!f.program.Build("ui", kVertex, fragment.c_str(), error)) return false;
    f.viewportUniform = f.program.Uniform("uViewport");
    f.textureUniform = f.program.Uniform("uTexture");
  }

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cornerBuffer_);
  glGenBuffers(1, &quadBuffer_);
  glBindVertexArray(vao_);
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);

  // Shapes sample nothing, but a sampler needs a texture behind it.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return true;
}

// Removing before adding keeps at most one source per name, so setting a name again replaces its
// source.
void GlUiRenderer::SetTextureSource(const std::string& spriteName, TextureSource source) {
  std::erase_if(textureSources_, [&](const auto& entry) { return entry.first == spriteName; });
  if (source) textureSources_.emplace_back(spriteName, std::move(source));
}

bool GlUiRenderer::Fed(const engine::Sprite& sprite) const {
  if (sprite.shape != engine::Sprite::Shape::Named) return false;
  for (const auto& entry : textureSources_)
    if (entry.first == sprite.name) return true;
  return false;
}

// A result of 0 sends AddImage back to the computed shape. `rect` is the image's full rectangle,
// not its filled part, so a source's size does not change as the fill moves.
unsigned GlUiRenderer::SourceTexture(const engine::Image& image, const engine::Rect& rect) {
  const engine::Sprite& sprite = image.sprite;
  if (sprite.shape == engine::Sprite::Shape::Picture) {
    std::string error;
    const unsigned texture = pictures_.Get(sprite.name, error);
    if (!error.empty()) image.scene().log.Error(error + ": drawn as a rectangle");
    return texture;
  }
  if (sprite.shape != engine::Sprite::Shape::Named) return 0;
  for (auto& [name, source] : textureSources_)
    if (name == sprite.name)
      return source(static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height())));
  return 0;
}

void GlUiRenderer::Prepare(engine::Scene& scene, glm::ivec2 viewport) {
  stats_ = {};
  text_.NextFrame();
  pictures_.NextFrame();
  quads_.clear();
  textures_.clear();
  batches_.clear();
  underTint_ = {};
  const engine::UISystem* ui = scene.FindSystem<engine::UISystem>();
  if (!ui) return;
  for (const engine::Canvas* canvas : ui->canvases())
    if (canvas->enabled) AddCanvas(*canvas);
  AddFocusRing(scene);
  AddNote(scene, viewport);
  FoldScreenLayers(viewport);
  CutCoveredParts();
  for (size_t i = 0; i < quads_.size(); ++i) AddToBatch(i);
}

// A see-through layer of one colour over the whole screen (a flash, the shade behind a
// dialog) changes every pixel under it the same way, so it is not drawn: what is drawn
// before it takes it on in its own shader, and what it hides entirely is not drawn at all.
void GlUiRenderer::FoldScreenLayers(glm::ivec2 viewport) {
  const auto spans = [&](const Quad& q, size_t axis, float length) {
    return std::max(q.rect[axis], q.clip[axis]) <= 0.0f &&
           std::min(q.rect[axis] + q.rect[axis + 2], q.clip[axis + 2]) >= length;
  };
  ScreenTint over;  // of the layers after the quad at hand
  size_t kept = quads_.size();
  for (size_t i = quads_.size(); i-- > 0;) {
    Quad& q = quads_[i];
    if (static_cast<int>(q.shape[0]) == kSolid && !textures_[i] && spans(q, 0, static_cast<float>(viewport.x)) &&
        spans(q, 1, static_cast<float>(viewport.y))) {
      over = ScreenTint::Layer({q.color[0], q.color[1], q.color[2]}, q.color[3]).Then(over);
      continue;
    }
    if (over.hidesAll()) continue;
    std::copy_n(&over.add.x, 3, q.tint);
    q.tint[3] = over.keep;
    --kept;  // packed towards the end, in order
    quads_[kept] = q;
    textures_[kept] = textures_[i];
  }
  underTint_ = over;
  quads_.erase(quads_.begin(), quads_.begin() + static_cast<std::ptrdiff_t>(kept));
  textures_.erase(textures_.begin(), textures_.begin() + static_cast<std::ptrdiff_t>(kept));
}

// Where a later opaque panel (a dialog's card) hides a quad, the quad is drawn only
// around it (a card's shadow and rim are then thin frames) or not at all. A panel hides
// the pixels whose centres lie in its opaque part, rounded inwards to whole pixels, so
// every pixel is still drawn by the same quads it shows.
void GlUiRenderer::CutCoveredParts() {
  covers_.clear();
  for (size_t i = 0; i < quads_.size(); ++i) {
    const Quad& q = quads_[i];
    const int kind = static_cast<int>(q.shape[0]);
    if ((kind != kSolid && kind != kRounded) || textures_[i] || q.color[3] < 1.0f) continue;
    // A rounded corner of radius r leaves the square inset by r (1 - 1/sqrt 2) opaque,
    // less half a pixel of its smoothed edge.
    const float radius = kind == kRounded ? std::min({q.shape[1], q.rect[2] * 0.5f, q.rect[3] * 0.5f}) : 0.0f;
    const float inset = kind == kRounded ? radius * 0.293f + 0.5f : 0.0f;
    const engine::Rect r{
        {std::ceil(std::max(q.rect[0], q.clip[0]) + inset), std::ceil(std::max(q.rect[1], q.clip[1]) + inset)},
        {std::floor(std::min(q.rect[0] + q.rect[2], q.clip[2]) - inset),
         std::floor(std::min(q.rect[1] + q.rect[3], q.clip[3]) - inset)}};
    if (r.width() * r.height() >= kCoverArea) covers_.push_back({i, r});
  }
  if (covers_.empty()) return;
  cut_.clear();
  cutTextures_.clear();
  for (size_t i = 0; i < quads_.size(); ++i) {
    const Quad& q = quads_[i];
    const engine::Rect drawn{{std::max(q.rect[0], q.clip[0]), std::max(q.rect[1], q.clip[1])},
                             {std::min(q.rect[0] + q.rect[2], q.clip[2]), std::min(q.rect[1] + q.rect[3], q.clip[3])}};
    const Cover* best = nullptr;
    float hidden = 0;
    for (const Cover& c : covers_) {
      if (c.index <= i) continue;
      const float w = std::min(drawn.max.x, c.rect.max.x) - std::max(drawn.min.x, c.rect.min.x);
      const float h = std::min(drawn.max.y, c.rect.max.y) - std::max(drawn.min.y, c.rect.min.y);
      if (w > 0 && h > 0 && w * h > hidden) {
        hidden = w * h;
        best = &c;
      }
    }
    if (!best || hidden < kCoverArea) {  // not worth the pieces
      cut_.push_back(q);
      cutTextures_.push_back(textures_[i]);
      continue;
    }
    // What is left of it: the strips below and above the cover, then left and right of it.
    const engine::Rect& c = best->rect;
    const engine::Rect pieces[] = {{drawn.min, {drawn.max.x, std::min(drawn.max.y, c.min.y)}},
                                   {{drawn.min.x, std::max(drawn.min.y, c.max.y)}, drawn.max},
                                   {{drawn.min.x, std::max(drawn.min.y, c.min.y)},
                                    {std::min(drawn.max.x, c.min.x), std::min(drawn.max.y, c.max.y)}},
                                   {{std::max(drawn.min.x, c.max.x), std::max(drawn.min.y, c.min.y)},
                                    {drawn.max.x, std::min(drawn.max.y, c.max.y)}}};
    for (const engine::Rect& piece : pieces) {
      if (!(piece.width() > 0 && piece.height() > 0)) continue;
      Quad part = q;
      part.clip[0] = piece.min.x;
      part.clip[1] = piece.min.y;
      part.clip[2] = piece.max.x;
      part.clip[3] = piece.max.y;
      cut_.push_back(part);
      cutTextures_.push_back(textures_[i]);
    }
  }
  quads_.swap(cut_);
  textures_.swap(cutTextures_);
}

void GlUiRenderer::Draw(glm::ivec2 viewport) {
  if (quads_.empty()) return;
  const size_t bytes = quads_.size() * sizeof(Quad);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  if (bytes > quadCapacity_) {
    quadCapacity_ = std::max(bytes, quadCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads_.data());

  glViewport(0, 0, viewport.x, viewport.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const Family& f : families_) {
    f.program.Use();
    glUniform2f(f.viewportUniform, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform1i(f.textureUniform, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  int family = -1;
  for (const Batch& batch : batches_) {
    if (batch.family != family) {
      family = batch.family;
      families_[static_cast<size_t>(family)].program.Use();
    }
    for (GLuint a = 0; a < kQuadAttributes; ++a) {
      glEnableVertexAttribArray(1 + a);
      glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Quad),
                            reinterpret_cast<void*>(batch.first * sizeof(Quad) + a * 4 * sizeof(float)));
      glVertexAttribDivisor(1 + a, 1);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : whiteTexture_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
  }
  stats_.quads = static_cast<int>(quads_.size());
  for (const Quad& q : quads_) {  // every pixel of a quad within its clip runs the shader, even those it discards
    const float x0 = std::max({q.rect[0], q.clip[0], 0.0f}), y0 = std::max({q.rect[1], q.clip[1], 0.0f});
    const float x1 = std::min({q.rect[0] + q.rect[2], q.clip[2], static_cast<float>(viewport.x)});
    const float y1 = std::min({q.rect[1] + q.rect[3], q.clip[3], static_cast<float>(viewport.y)});
    if (x1 > x0 && y1 > y0) stats_.pixels += static_cast<double>(x1 - x0) * (y1 - y0);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlUiRenderer::AddCanvas(const engine::Canvas& canvas) {
  // A widget's state tints its target graphic, wherever in the tree that image sits.
  tints_.clear();
  canvas.ForEachInDrawOrder([&](engine::SceneObject& o) {
    for (const auto& c : o.components())
      if (const auto* s = dynamic_cast<const engine::Widget*>(c.get()); s && s->tintTarget)
        tints_.push_back({s->tintTarget, s->stateColor()});
  });
  const float pixelsPerUnit = canvas.scaleFactor();
  canvas.ForEachInDrawOrder([&](engine::SceneObject& o) {
    for (const auto& c : o.components()) {
      if (!c->enabled) continue;
      if (const auto* image = dynamic_cast<const engine::Image*>(c.get()))
        AddImage(*image, pixelsPerUnit);
      else if (const auto* text = dynamic_cast<const engine::Text*>(c.get()))
        AddText(*text);
    }
  });
}

void GlUiRenderer::AddImage(const engine::Image& image, float pixelsPerUnit) {
  const engine::Rect rect = image.screenRect();
  const engine::Rect filled = image.FilledScreenRect();
  if (!(filled.width() > 0.0f && filled.height() > 0.0f)) return;
  engine::Color32 color = image.color;
  for (const Tint& t : tints_)
    if (t.image == &image) color = engine::Multiply(color, t.color);
  // A clip's picture is asked for whenever its image is live, seen or not, so the clip
  // keeps coming in behind a hidden picture; until it has a frame, nothing is drawn in its
  // place (never a box of the image's colour).
  const bool fed = Fed(image.sprite);
  const unsigned fedPicture = fed ? SourceTexture(image, rect) : 0;
  if (color.a == 0) return;  // an invisible touch area
  if (fed && !fedPicture) return;

  const unsigned picture = fed ? fedPicture : SourceTexture(image, rect);
  // A picture file being read shows nothing for those few frames rather than a flash of its colour.
  if (!picture && image.sprite.shape == engine::Sprite::Shape::Picture && pictures_.Waiting(image.sprite.name)) return;
  bool unknown = false;
  const float kind = picture ? static_cast<float>(kPicture) : KindOf(image.sprite, unknown);
  if (unknown && unknownSprites_.insert(image.sprite.name).second)
    image.scene().log.Debug("no sprite named '" + image.sprite.name + "': drawn as a rectangle");
  Quad q;
  q.rect[0] = rect.min.x;
  q.rect[1] = rect.min.y;
  q.rect[2] = rect.width();
  q.rect[3] = rect.height();
  q.clip[0] = filled.min.x;
  q.clip[1] = filled.min.y;
  q.clip[2] = filled.max.x;
  q.clip[3] = filled.max.y;
  ToFloats(color, q.color);
  q.shape[0] = kind;
  q.shape[1] = image.sprite.shape == engine::Sprite::Shape::Fade
                   ? (image.sprite.opaqueEdge == engine::Sprite::Edge::Top ? 0.0f : 1.0f)
                   : image.sprite.cornerRadius * pixelsPerUnit;
  q.shape[2] = q.shape[3] = 0;
  q.uv[0] = q.uv[1] = 0;
  q.uv[2] = q.uv[3] = 1;
  Push(q, picture);
}

// Adds a quad given directly in pixels, for the ring and the note. The clip bounds are far beyond
// any screen, so nothing is trimmed.
void GlUiRenderer::PushShape(float x, float y, float w, float h, engine::Color32 color, float kind, float radius,
                             unsigned texture) {
  Quad q;
  q.rect[0] = x;
  q.rect[1] = y;
  q.rect[2] = w;
  q.rect[3] = h;
  q.clip[0] = q.clip[1] = -1e9f;
  q.clip[2] = q.clip[3] = 1e9f;
  ToFloats(color, q.color);
  q.shape[0] = kind;
  q.shape[1] = radius;
  q.shape[2] = q.shape[3] = 0;
  q.uv[0] = q.uv[1] = 0;
  q.uv[2] = q.uv[3] = 1;
  Push(q, texture);
}

// Around the keys' focus: a bright ring inside a dark one, so it shows on any colour.
void GlUiRenderer::AddFocusRing(const engine::Scene& scene) {
  const auto* focus = scene.FindSystem<engine::FocusSystem>();
  if (!focus || !focus->ringVisible()) return;
  const engine::Rect r = focus->focusedRect();
  const float gap = 6, line = 4;
  const engine::Color32 colours[] = {{0, 0, 0, 200}, {255, 235, 90, 255}};
  for (int ring = 0; ring < 2; ++ring) {
    // The dark ring starts 6 + 8 = 14 pixels out and the bright one 10; each is 4 thick, so they
    // touch without overlapping and leave a gap of 6 around the widget.
    const float out = gap + line * static_cast<float>(2 - ring);
    const float x0 = r.min.x - out, y0 = r.min.y - out, w = r.width() + 2 * out, h = r.height() + 2 * out;
    const engine::Color32 c = colours[ring];
    // Bottom and top bars take the full width and the side bars stop short of them. Overlapping
    // corners would blend the translucent dark colour twice and show as darker squares.
    PushShape(x0, y0, w, line, c, kSolid, 0);
    PushShape(x0, y0 + h - line, w, line, c, kSolid, 0);
    PushShape(x0, y0 + line, line, h - 2 * line, c, kSolid, 0);
    PushShape(x0 + w - line, y0 + line, line, h - 2 * line, c, kSolid, 0);
  }
}

// The note goes at the bottom, or as far up from it as it must to keep clear of every
// shown control, so it never covers what the player may be about to press; it is cut
// down to the screen's width for a long path.
void GlUiRenderer::AddNote(engine::Scene& scene, glm::ivec2 viewport) {
  noteRect_ = {};
  if (note_.empty() || noteAlpha_ <= 0) return;
  const float pixelSize = std::max(14.0f, static_cast<float>(std::min(viewport.x, viewport.y)) * 0.035f);
  const TextCache::Texture* texture = text_.Get(note_, pixelSize, true);
  if (!texture) return;
  float scale = pixelSize / static_cast<float>(texture->pixelSize);
  float h = static_cast<float>(texture->height) * scale;
  const float room = static_cast<float>(viewport.x) - h * 2.0f;
  if (static_cast<float>(texture->width) * scale > room && room > 0)
    scale *= room / (static_cast<float>(texture->width) * scale);
  const float w = static_cast<float>(texture->width) * scale;
  h = static_cast<float>(texture->height) * scale;
  const float x = std::round((static_cast<float>(viewport.x) - w) * 0.5f);
  // The controls the player can reach: shown, and not under another screen's cover.
  const auto* ui = scene.FindSystem<engine::UISystem>();
  controls_.clear();
  scene.FindComponents(controls_);
  std::erase_if(controls_, [&](const engine::Widget* c) {
    const auto* rt = c->Find<engine::UiRect>();
    if (!c->isLiveAndEnabled() || !rt || !ui) return true;
    for (const engine::SceneObject* o = ui->Raycast(rt->screenRect().center()); o; o = o->parent())
      if (o == &c->object()) return false;
    return true;
  });
  auto box = [&](float y) { return engine::Rect{{x - h * 0.6f, y - h * 0.3f}, {x + w + h * 0.6f, y + h * 1.3f}}; };
  auto clear = [&](const engine::Rect& r) {
    for (const engine::Widget* c : controls_) {
      const engine::Rect b = c->Find<engine::UiRect>()->screenRect();
      if (r.min.x < b.max.x && b.min.x < r.max.x && r.min.y < b.max.y && b.min.y < r.max.y) return false;
    }
    return true;
  };
  float y = std::round(h * 2.0f);
  for (float up = y; up + h * 2.0f < static_cast<float>(viewport.y); up += h * 0.5f)
    if (clear(box(up))) {
      y = std::round(up);
      break;
    }
  const auto alpha = [&](int a) {
    return static_cast<uint8_t>(static_cast<float>(a) * std::clamp(noteAlpha_, 0.0f, 1.0f));
  };
  noteRect_ = box(y);
  PushShape(noteRect_.min.x, noteRect_.min.y, noteRect_.width(), noteRect_.height(), {10, 16, 36, alpha(220)}, kRounded,
            h * 0.8f);
  PushShape(x, y, w, h, {240, 248, 255, alpha(255)}, kText, 0, texture->id);
}

GlUiRenderer::TextPlace GlUiRenderer::PlaceText(const engine::Text& text) {
  TextPlace place;
  if (text.color.a == 0 || text.text.empty()) return place;
  const float pixelSize = text.pixelFontSize();
  if (!(pixelSize >= 1.0f)) return place;  // no screen yet, or scaled away
  const TextCache::Texture* texture = text_.Get(text.text, pixelSize, text.bold);
  if (!texture) return place;
  float scale = pixelSize / static_cast<float>(texture->pixelSize);
  const engine::Rect r = text.screenRect();
  const float natural = static_cast<float>(texture->width) * scale;
  if (text.shrinkToFit && natural > r.width() && r.width() > 0) {
    place.fit = r.width() / natural;
    scale *= place.fit;
  }
  const float w = static_cast<float>(texture->width) * scale, h = static_cast<float>(texture->height) * scale;
  using A = engine::Text::Alignment;
  float x = r.center().x - w * 0.5f, y = r.center().y - h * 0.5f;
  switch (text.alignment) {
    case A::UpperLeft:
    case A::MiddleLeft:
    case A::LowerLeft:
      x = r.min.x;
      break;
    case A::UpperRight:
    case A::MiddleRight:
    case A::LowerRight:
      x = r.max.x - w;
      break;
    default:
      break;
  }
  switch (text.alignment) {
    case A::UpperLeft:
    case A::UpperCenter:
    case A::UpperRight:
      y = r.max.y - h;
      break;
    case A::LowerLeft:
    case A::LowerCenter:
    case A::LowerRight:
      y = r.min.y;
      break;
    default:
      break;
  }
  if (std::abs(scale - 1.0f) < 1e-3f) {  // whole pixels keep glyphs crisp
    x = std::round(x);
    y = std::round(y);
  }
  place.rect = {{x, y}, {x + w, y + h}};
  place.texture = texture->id;
  return place;
}

void GlUiRenderer::AddText(const engine::Text& text) {
  const TextPlace place = PlaceText(text);
  if (place.rect.width() <= 0) return;
  const float x = place.rect.min.x, y = place.rect.min.y, w = place.rect.width(), h = place.rect.height();
  Quad q;
  q.rect[0] = x;
  q.rect[1] = y;
  q.rect[2] = w;
  q.rect[3] = h;
  q.clip[0] = q.clip[1] = -1e9f;  // the glyphs' height may pass the rectangle's
  q.clip[2] = q.clip[3] = 1e9f;
  ToFloats(text.color, q.color);
  q.shape[0] = kText;
  q.shape[1] = q.shape[2] = q.shape[3] = 0;
  q.uv[0] = q.uv[1] = 0;
  q.uv[2] = q.uv[3] = 1;
  Push(q, place.texture);
  ++stats_.texts;
}

void GlUiRenderer::Push(const Quad& quad, unsigned texture) {
  quads_.push_back(quad);
  textures_.push_back(texture);
}

void GlUiRenderer::AddToBatch(size_t index) {
  const int family = FamilyOf(quads_[index].shape[0]);
  const unsigned texture = textures_[index];
  if (batches_.empty() || batches_.back().family != family ||
      (texture && batches_.back().texture && batches_.back().texture != texture))
    batches_.push_back({texture, index, 0, family});
  else if (texture)
    batches_.back().texture = texture;
  ++batches_.back().count;
}

}  // namespace platform
