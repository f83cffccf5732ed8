/*
 * Lists a mesh renderer in the scene's RenderWorld on waking and removes it on sleep or, if still
 * listed, on destruction.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void MeshRenderer::OnWake() { scene().System<RenderWorld>().Add(*this); }
void MeshRenderer::OnSleep() { scene().System<RenderWorld>().Remove(*this); }

MeshRenderer::~MeshRenderer() {
  if (worldIndex_ >= 0)
    if (auto* world = scene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace engine
