/*
 * Flattens the live render world into plain values that a backend can draw later. Capture clears
 * the list, then gathers enabled cameras, the light, visible meshes and visible particles;
 * CopyFrom refills it from another list. Additions to the three vectors pass through Fits, which
 * enforces the capacities once Reserve has made the list bounded.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

glm::mat4 DrawList::View::ProjectionMatrix(float aspect) const {
  return PerspectiveMatrix(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void DrawList::Reserve(size_t viewCount, size_t itemCount, size_t particleCount) {
  views.reserve(viewCount);
  items.reserve(itemCount);
  particles.reserve(particleCount);
  bounded = true;
}

// Clearing a vector keeps its capacity, so the limits set by Reserve, and `bounded`, outlast each
// capture.
void DrawList::Clear() {
  views.clear();
  items.clear();
  particles.clear();
  light = {};
  time = 0;
  dropped = 0;
}

// A refusal is counted here, so ask once per entry; after a true, a bounded list's push_back
// cannot reallocate.
template <class T>
bool DrawList::Fits(const std::vector<T>& list) {
  if (!bounded || list.size() < list.capacity()) return true;
  ++dropped;
  return false;
}

bool DrawList::Add(const Item& item) {
  if (!Fits(items)) return false;
  items.push_back(item);
  return true;
}

void DrawList::AddView(const Camera& camera) {
  if (!Fits(views)) return;
  const Transform& t = camera.transform();
  View v;
  v.view = camera.ViewMatrix();
  v.position = t.position();
  v.right = t.right();
  v.up = t.up();
  v.forward = t.forward();
  v.fieldOfView = camera.fieldOfView;
  v.nearClipPlane = camera.nearClipPlane;
  v.farClipPlane = camera.farClipPlane;
  v.clear = camera.clear;
  v.clearColor = camera.clearColor;
  v.fog = camera.fog;
  v.fogStart = camera.fogStart;
  v.fogEnd = camera.fogEnd;
  // By depth, keeping the order they went live among equals: an insertion, since a
  // stable sort takes a buffer from the heap.
  v.depth = camera.depth;
  views.push_back(v);
  // Depths 0, 5 and a new 2 take one swap to become 0, 2, 5.
  for (size_t j = views.size() - 1; j > 0 && views[j].depth < views[j - 1].depth; --j)
    std::swap(views[j], views[j - 1]);
}

void DrawList::Capture(const RenderWorld& world, double sceneTime) {
  Clear();
  time = sceneTime;
  for (const Camera* camera : world.cameras())
    if (camera->enabled) AddView(*camera);
  // Intensity scales the colour but not the ambient; with no enabled light, the unlit default from
  // Clear stays.
  if (const Light* l = world.light(); l && l->enabled)
    light = {true, l->direction(), l->color * l->intensity, l->ambient};
  for (const MeshRenderer* r : world.meshRenderers()) {
    if (!r->enabled || !r->mesh || r->mesh->indices.empty() || r->material.alpha <= 0.0f) continue;
    Add({r->mesh, r->transform().toWorld(), r->material, r->object().ref()});
  }
  for (const ParticleSystem* system : world.particleSystems()) {
    if (!system->enabled) continue;
    for (const ParticleSystem::Particle& p : system->particles()) {
      const float size = system->SizeOf(p);
      const glm::vec4 color = system->ColorOf(p);
      // Tested before Fits, so invisible particles neither use up room nor count as dropped.
      if (size <= 0.0f || color.w <= 0.0f) continue;
      if (Fits(particles)) particles.push_back({p.position, size, color});
    }
  }
}

// `other` must be a different list, as this one is emptied first. Losses add up: 3 dropped there
// and 2 that don't fit here give 5.
void DrawList::CopyFrom(const DrawList& other) {
  Clear();
  time = other.time;
  light = other.light;
  dropped = other.dropped;
  for (const View& v : other.views)
    if (Fits(views)) views.push_back(v);
  for (const Item& item : other.items) Add(item);
  for (const Particle& p : other.particles)
    if (Fits(particles)) particles.push_back(p);
}

}  // namespace engine
