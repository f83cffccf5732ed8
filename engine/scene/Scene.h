#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeSlot.h"
#include "engine/scene/UpdateList.h"
#include "engine/time/TaskScheduler.h"
#include "engine/time/Time.h"

namespace engine {

class SettingsStore;

// A service that takes part in the frame: physics, animation, input, audio. Systems
// run in the order they were first requested.
class SceneSystem {
public:
  virtual ~SceneSystem() = default;
  virtual void OnFrameBegin() {}             // input phase
  virtual void OnFixedStep(float /*dt*/) {}  // each physics step, before its tasks resume
  virtual void OnStepsDone() {}              // after the frame's physics steps, before Start + Update
  virtual void OnAnimate(float /*dt*/) {}    // after the frame tasks, before AfterUpdate
  virtual void OnBeforeRender() {}           // after AfterUpdate, before the frame is drawn
};

// What Instance keeps for one singleton class, per scene.
struct SingletonState {
  Ref<Component> instance;
  bool applicationIsQuitting = false;
  std::mutex lock;
};

// The one scene: owns every object, the clocks, the random source, the log, the
// templates and the systems. It is the only global the game reaches (Scene::Current()).
class Scene {
public:
  explicit Scene(uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene most recently constructed and still alive.
  static Scene* Current();

  Log log;
  Application app;
  Random random;
  Time time;
  Resources resources{*this};
  TaskScheduler tasks{time, log};

  SettingsStore& settings();  // an in-memory store until one is set
  void SetSettings(std::unique_ptr<SettingsStore> store);

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Removes the object and its subtree at the end of the frame in which `delaySeconds`
  // of game time have passed.
  void Destroy(SceneObject* object, float delaySeconds = 0);
  void DestroyAtOnce(SceneObject* object);
  void FlushDestroys();
  size_t pendingDestroyCount() const { return destroyQueue_.size(); }

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* Find(std::string_view name) const;  // active objects at any depth
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const;

  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;
  template <class Fn>
  void ForEachSystem(Fn&& fn) {
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
  }

  SingletonState& Singleton(size_t typeSlot);

  UpdateList& updateList() { return updateList_; }
  void BroadcastAppPause(bool paused);

private:
  friend class SceneObject;
  void DestroyNow(SceneObject& object);
  void DetachFromOwner(SceneObject& object, std::unique_ptr<SceneObject>& out);
  std::vector<std::unique_ptr<SceneObject>>& OwnerList(SceneObject* parent);
  std::vector<Component*>& activationScratch() { return activationScratch_; }

  struct PendingDestroy {
    Ref<SceneObject> object;
    double dueTime;
  };

  Scene* previous_ = nullptr;
  ComponentKinds componentKinds_;  // before the objects: they use it until they are gone
  std::unique_ptr<SettingsStore> settings_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemBySlot_;
  std::vector<std::unique_ptr<SingletonState>> singletons_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<Component*> activationScratch_;
  UpdateList updateList_;
  bool tearingDown_ = false;
};

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
  for (const auto& root : roots_)
    if (T* found = root->FindInTree<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
void Scene::FindComponents(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& root : roots_) root->FindAllInTree<T>(out, includeInactive);
}

template <class T>
T& Scene::System() {
  if (T* existing = FindSystem<T>()) return *existing;
  const size_t slot = TypeSlot<T>();
  if (systemBySlot_.size() <= slot) systemBySlot_.resize(slot + 1, nullptr);
  auto system = std::make_unique<T>(*this);
  T* raw = system.get();
  systems_.push_back(std::move(system));
  systemBySlot_[slot] = raw;
  return *raw;
}

template <class T>
T* Scene::FindSystem() const {
  const size_t slot = TypeSlot<T>();
  return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
}

// Free functions over the current scene, for game code.
SceneObject* BuildObject(const ObjectTemplate* objectTemplate, SceneObject* parent = nullptr);
SceneObject* BuildObject(const SceneObject* original, SceneObject* parent = nullptr);
void Destroy(SceneObject* object, float delaySeconds = 0);

}  // namespace engine
