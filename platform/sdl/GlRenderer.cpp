#include "platform/sdl/GlRenderer.h"

#include <epoxy/gl.h>

#include "engine/render/DrawHistory.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ScreenCoverage.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/GlSurface.h"

namespace platform {

bool GlRenderer::Init(std::string& error) { return scene_.Init(error) && ui_.Init(error); }

void GlRenderer::Render(engine::Scene& scene) {
  const glm::ivec2 viewport = surface_.drawableSize();
  glViewport(0, 0, viewport.x, viewport.y);
  sceneStats_ = {};

  // The live world, or a kept picture that the game shows instead: both are drawn alike.
  const engine::DrawHistory* history = scene.FindSystem<engine::DrawHistory>();
  const engine::DrawList* list = history ? history->shown : nullptr;
  if (!list) {
    live_.Clear();
    if (const engine::RenderWorld* world = scene.FindSystem<engine::RenderWorld>())
      live_.Capture(*world, scene.time.time);
    list = &live_;
  }

  // The UI first: the layers it lays over the whole screen are drawn as a tint of what is
  // under them, and the 3D picture is not drawn at all under one that hides it.
  ui_.Prepare(scene, viewport);
  const ScreenTint& tint = ui_.underTint();

  // Nothing from an earlier frame may show through: clear when the first view does not.
  if (list->views.empty() || list->views.front().clear != engine::Camera::Clear::Color || tint.hidesAll()) {
    const glm::vec3 back = tint.Apply({0.05f, 0.06f, 0.08f});
    glDepthMask(GL_TRUE);
    glClearColor(back.x, back.y, back.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const engine::DrawList::View& view : list->views) {
    if (tint.hidesAll()) break;
    scene_.Draw(*list, view, viewport, tint);
    sceneStats_.drawCalls += scene_.stats().drawCalls;
    sceneStats_.meshes += scene_.stats().meshes;
    sceneStats_.particles += scene_.stats().particles;
  }
  ui_.Draw(viewport);
  drawn_ = tint.hidesAll() ? nullptr : list;  // none of the world was drawn
  viewport_ = viewport;

  if (++framesSinceCollect_ >= 60) {
    framesSinceCollect_ = 0;
    scene_.CollectMeshes();
    ui_.CollectText();
    ui_.CollectPictures();
  }
}

GlRenderer::Overdraw GlRenderer::MeasureOverdraw() const {
  Overdraw o;
  if (viewport_.x <= 0 || viewport_.y <= 0) return o;
  const double screen = static_cast<double>(viewport_.x) * viewport_.y;
  if (drawn_)
    for (const engine::DrawList::View& view : drawn_->views) {
      o.world += engine::ScreenCoverage::Meshes(*drawn_, view, viewport_) / screen;
      o.particles += engine::ScreenCoverage::Particles(*drawn_, view, viewport_) / screen;
    }
  o.ui = ui_.stats().pixels / screen;
  return o;
}

}  // namespace platform
