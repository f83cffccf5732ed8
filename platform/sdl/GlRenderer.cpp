#include "platform/sdl/GlRenderer.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

bool GlRenderer::Init(std::string& error) { return scene_.Init(error) && ui_.Init(error); }

void GlRenderer::Render(engine::Scene& scene) {
  const glm::ivec2 viewport = window_.drawableSize();
  glViewport(0, 0, viewport.x, viewport.y);
  sceneStats_ = {};

  cameras_.clear();
  const engine::RenderWorld* world = scene.FindSystem<engine::RenderWorld>();
  if (world)
    for (engine::Camera* c : world->cameras())
      if (c->enabled) cameras_.push_back(c);
  // By depth, keeping the order they went live among equals; an insertion sort, since
  // std::stable_sort takes a buffer from the heap every frame.
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);

  // Nothing from an earlier frame may show through: clear when the first camera does not.
  if (cameras_.empty() || cameras_.front()->clear != engine::Camera::Clear::Color) {
    glDepthMask(GL_TRUE);
    glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const engine::Camera* camera : cameras_) {
    scene_.Draw(*world, *camera, viewport);
    sceneStats_.drawCalls += scene_.stats().drawCalls;
    sceneStats_.meshes += scene_.stats().meshes;
    sceneStats_.particles += scene_.stats().particles;
  }
  ui_.Draw(scene, viewport);

  if (++framesSinceCollect_ >= 60) {
    framesSinceCollect_ = 0;
    scene_.CollectMeshes();
    ui_.CollectText();
    ui_.CollectPictures();
  }
}

}  // namespace platform
