#pragma once
#include <cxxabi.h>

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/scene/Scene.h"

namespace engine {

std::string ReadableTypeName(const std::type_info& type);

// Base of the scene-wide managers. Instance finds the one component of T in the
// scene, or creates it on a new object named "(SINGLETON) T". Once any component of T
// has been destroyed, Instance hands out nothing for the rest of the scene's life.
// The per-type state belongs to the running scene, so each scene starts clean.
template <class T>
class SingletonComponent : public Component {
public:
  static T* Instance();

protected:
  SingletonComponent() = default;
  ~SingletonComponent() override {
    // Any destroyed component of T counts, not only the one handed out.
    object().scene().Singleton(TypeSlot<T>()).applicationIsQuitting = true;
  }
};

template <class T>
T* SingletonComponent<T>::Instance() {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  SingletonState& state = scene->Singleton(TypeSlot<T>());
  if (state.applicationIsQuitting) return nullptr;
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.instance) return static_cast<T*>(state.instance.get());

  std::vector<T*> found;
  scene->FindComponents<T>(found);
  if (!found.empty()) {
    state.instance = found.front()->ref();
    if (found.size() > 1) found.front()->object().survivesSceneChange = true;
    return found.front();
  }
  SceneObject* holder = scene->CreateObject("(SINGLETON) " + ReadableTypeName(typeid(T)));
  T* created = holder->Add<T>();
  state.instance = created->ref();
  holder->survivesSceneChange = true;
  return created;
}

}  // namespace engine
