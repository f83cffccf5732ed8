#pragma once
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Scene.h"
#include "engine/scene/SingletonComponent.h"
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
  return scene->FindComponent<T>() ? T::Instance() : nullptr;
}

// The manager of class T that the scene was built with. Call it once, where a component
// is wired (OnFirstWake or Start), and keep the reference: a missing manager is a mistake in how
// the scene was put together, so it stops the program here, in every build, with the
// manager's name, instead of turning each later use into a silent no-op.
template <class T>
T& Require() {
  T* found = Existing<T>();
  if (!found) {
    std::fprintf(stderr, "bulwark: the scene has no %s, which this component needs\n",
                 engine::ReadableTypeName(typeid(T)).c_str());
    std::abort();
  }
  return *found;
}

// A reference to a manager that the scene sets. Checked once, where the component is
// wired, for the same reason as Require: a missing one stops the program with its name.
template <class T>
T& Wired(T* reference, const char* manager) {
  if (!reference) {
    std::fprintf(stderr, "bulwark: the scene did not give this component its %s\n", manager);
    std::abort();
  }
  return *reference;
}

}  // namespace game
