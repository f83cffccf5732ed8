#pragma once
#include "engine/scene/Scene.h"
#include "engine/scene/TypeSlot.h"

namespace game {

// The scene's manager of class T if the scene has one, never making one. Actors also
// play in scenes that hold only some managers (the world on its own), where the
// singletons' find-or-create would conjure, say, a screen manager that starts a whole
// boot. Once the manager has been handed out by Instance this is a table read.
template <class T>
T* Existing() {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  engine::SingletonState& state = scene->Singleton(engine::TypeSlot<T>());
  if (state.instance) return static_cast<T*>(state.instance.get());
  if (state.applicationIsQuitting) return nullptr;
  // Not handed out yet: registering the one that is there makes the next call cheap.
  return scene->FindObjectOfType<T>() ? T::Instance() : nullptr;
}

}  // namespace game
