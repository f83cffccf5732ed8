#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/FrameLoop.h"
#include "platform/sdl/GlSceneRenderer.h"
#include "platform/sdl/GlUiRenderer.h"

namespace platform {

class GlSurface;

// The frame as the window (or the page's canvas) shows it: every live camera in order of depth, then the user
// interface over the whole window. Needs the window's GL context to be current.
class GlRenderer : public engine::FrameRenderer {
public:
  explicit GlRenderer(const GlSurface& surface) : surface_(surface) {}

  // Compiles the shaders and opens the fonts; false with the reason in `error`.
  bool Init(std::string& error);
  void Render(engine::Scene& scene) override;

  // The fill of the last frame, per pass, in screens: 1 is every pixel once.
  struct Overdraw {
    double world = 0, particles = 0, ui = 0;
    double total() const { return world + particles + ui; }
  };
  // The last frame's, worked out from what it drew (a pass over the meshes' triangles, so
  // it is asked for after the frame, outside its time).
  Overdraw MeasureOverdraw() const;

  const GlSceneRenderer::Stats& sceneStats() const { return sceneStats_; }
  const GlUiRenderer::Stats& uiStats() const { return ui_.stats(); }
  GlUiRenderer& ui() { return ui_; }

private:
  const GlSurface& surface_;
  GlSceneRenderer scene_;
  GlUiRenderer ui_;
  engine::DrawList live_;  // rebuilt each frame; its storage stays
  GlSceneRenderer::Stats sceneStats_;
  int64_t framesSinceCollect_ = 0;
  const engine::DrawList* drawn_ = nullptr;  // the last frame's list, live until the next
  glm::ivec2 viewport_{0};
};

}  // namespace platform
