/*
 * Keeps the scene's live cameras, lights, mesh renderers and particle systems in flat lists, and
 * steps the enabled particle systems in the animation phase. Each component carries its own place
 * in worldIndex_, which is negative while it is in no list, so that field and the list must change
 * together. Mesh renderers and particle systems give up their order for quick removal. Cameras and
 * lights keep theirs, because light() and mainCamera() choose by it. The lists hold plain
 * pointers, so a component has to be removed before it is destroyed.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Lists of many entries: each entry knows its slot, so removal is constant time.
template <class T>
void RenderWorld::AddIndexed(std::vector<T*>& list, T& item) {
  if (item.worldIndex_ >= 0) return;
  item.worldIndex_ = static_cast<int>(list.size());
  list.push_back(&item);
}

// Fills the gap with the last entry and gives that entry its new slot: removing slot 1 of [a, b,
// c, d] leaves [a, d, c] with d at 1. A component that is in no list is ignored.
template <class T>
void RenderWorld::RemoveIndexed(std::vector<T*>& list, T& item) {
  const int index = item.worldIndex_;
  if (index < 0) return;
  assert(static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == &item);
  T* last = list.back();
  list[static_cast<size_t>(index)] = last;
  last->worldIndex_ = index;
  list.pop_back();
  // Must come after the last entry's index is set: when the item is itself the last entry, both
  // writes hit the same field and -1 has to win.
  item.worldIndex_ = -1;
}

// Lists of a few entries keep their order; the index only marks membership.
template <class T>
void RenderWorld::AddOrdered(std::vector<T*>& list, T& item) {
  if (item.worldIndex_ >= 0) return;
  item.worldIndex_ = 0;
  list.push_back(&item);
}

template <class T>
void RenderWorld::RemoveOrdered(std::vector<T*>& list, T& item) {
  if (item.worldIndex_ < 0) return;
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
  item.worldIndex_ = -1;
}

void RenderWorld::OnAnimate(float dt) {
  // A system's simulation never adds or removes systems, so the list is stable here.
  for (ParticleSystem* system : particleSystems_)
    if (system->enabled) system->Simulate(dt);
}

Light* RenderWorld::light() const { return lights_.empty() ? nullptr : lights_.front(); }

Camera* RenderWorld::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (c->object().HasTag("MainCamera")) return c;
    // The strict comparison leaves the camera that became live first in place when depths are
    // equal.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

void RenderWorld::Add(MeshRenderer& renderer) { AddIndexed(meshRenderers_, renderer); }
void RenderWorld::Remove(MeshRenderer& renderer) { RemoveIndexed(meshRenderers_, renderer); }
void RenderWorld::Add(ParticleSystem& system) { AddIndexed(particleSystems_, system); }
void RenderWorld::Remove(ParticleSystem& system) { RemoveIndexed(particleSystems_, system); }
void RenderWorld::Add(Camera& camera) { AddOrdered(cameras_, camera); }
void RenderWorld::Remove(Camera& camera) { RemoveOrdered(cameras_, camera); }
void RenderWorld::Add(Light& light) { AddOrdered(lights_, light); }
void RenderWorld::Remove(Light& light) { RemoveOrdered(lights_, light); }

RenderWorld& RenderWorld::Current() {
  Scene* scene = Scene::Current();
  assert(scene && "RenderWorld::Current() needs a running scene");
  return scene->System<RenderWorld>();
}

}  // namespace engine
