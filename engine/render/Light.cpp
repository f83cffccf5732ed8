/*
 * Gives the direction a light shines in, and keeps the light listed in the scene's RenderWorld
 * from waking until it sleeps or is destroyed.
 */
#include "engine/render/Light.h"

#include <glm/geometric.hpp>

#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::OnWake() { scene().System<RenderWorld>().Add(*this); }
void Light::OnSleep() { scene().System<RenderWorld>().Remove(*this); }

Light::~Light() {
  if (worldIndex_ >= 0)
    if (auto* world = scene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace engine
