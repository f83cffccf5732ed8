/*
 * Owns the object tree and decides when objects are freed. `Destroy` only queues a weak reference
 * with a due time; `FlushDestroys` later passes due entries to `DestroyNow`, which puts the
 * subtree to sleep, notifies it, unlinks it and frees it. Lookups walk the roots in order, depth
 * first. Constructing a scene makes it the current one, and the free functions and the log and
 * clock accessors go through that pointer.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/io/SettingsStore.h"

namespace engine {

namespace {
Scene* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The scene that was current is remembered, so that the destructor can make it current again.
Scene::Scene(uint64_t seed) : random(seed), previous_(g_current) { g_current = this; }

Scene::~Scene() {
  tearingDown_ = true;
  // Every root is switched off before any is freed: a component's OnSleep may still call a
  // manager that lives on another root (the menu hides the promotion video through the
  // services controller).
  for (size_t i = roots_.size(); i-- > 0;)
    if (i < roots_.size()) roots_[i]->SetSwitchedOn(false);
  while (!roots_.empty()) DestroyNow(*roots_.back());
  // Systems go after the objects, so hooks that run during teardown can still reach them.
  destroyQueue_.clear();
  systems_.clear();
  systemBySlot_.clear();
  // If a newer scene has taken over as current, it stays so.
  if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() { return g_current; }

// The running scene's log and clock are reached from code that holds no scene; they are
// defined here, with the scene that owns them, so the log and the clock know nothing of it.
Log& Log::Current() {
  if (g_current) return g_current->log;
  static Log fallback;
  return fallback;
}

Time& Time::Current() {
  assert(g_current && "Time::Current() needs a running scene");
  return g_current->time;
}

SettingsStore& Scene::settings() {
  if (!settings_) settings_ = std::make_unique<SettingsStore>(log);
  return *settings_;
}

// The old store is freed here, so a reference taken earlier from `settings()` must not be kept
// across this call. After a null store, the next `settings()` call makes a default one.
void Scene::SetSettings(std::unique_ptr<SettingsStore> store) { settings_ = std::move(store); }

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  raw->parent_ = parent;
  // A new object is switched on by default, so it is live exactly when its parent is; a root has
  // no parent to wait for. No hook is due yet, as it has no components.
  raw->liveInTree_ = parent ? parent->liveInTree_ : true;
  OwnerList(parent).push_back(std::move(object));
  if (parent) parent->TreeChanged();
  return raw;
}

std::vector<std::unique_ptr<SceneObject>>& Scene::OwnerList(SceneObject* parent) {
  return parent ? parent->children_ : roots_;
}

// Ownership moves to `out` before the slot is erased; otherwise the erase would free the object.
void Scene::DetachFromOwner(SceneObject& object, std::unique_ptr<SceneObject>& out) {
  auto& list = OwnerList(object.parent_);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  assert(it != list.end());
  out = std::move(*it);
  list.erase(it);
}

// A negative delay counts as zero. Queuing an object twice is harmless: once the first entry frees
// it, the second reads as empty and is dropped.
void Scene::Destroy(SceneObject* object, float delaySeconds) {
  if (!object) return;
  destroyQueue_.push_back({object->ref(), time.time + std::max(0.0f, delaySeconds)});
}

void Scene::DestroyAtOnce(SceneObject* object) {
  if (object) DestroyNow(*object);
}

// Compacts the queue in place, with `kept` never ahead of `i`. The entry is moved to a local
// because an OnDestroy hook may queue more and reallocate the vector; such additions are reached
// in this same pass.
void Scene::FlushDestroys() {
  size_t kept = 0;
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    PendingDestroy entry = std::move(destroyQueue_[i]);
    if (!entry.object) continue;
    // The small slack lets an entry due at 10.5 go when rounding has left the clock a hair below
    // that.
    if (time.time + kTimeEpsilon >= entry.dueTime) {
      DestroyNow(*entry.object);
      continue;
    }
    destroyQueue_[kept++] = std::move(entry);
  }
  destroyQueue_.resize(kept);
}

// Sleep hooks run over the whole subtree first, then the destroy hooks, and only then is memory
// released, so hooks still find the tree intact.
void Scene::DestroyNow(SceneObject& object) {
  if (object.switchedOn_) {
    object.switchedOn_ = false;
    object.RefreshHierarchyActivation();
  }
  // OnDestroy children first, for components that ever woke up.
  std::function<void(SceneObject&)> notify = [&](SceneObject& o) {
    for (auto it = o.children_.rbegin(); it != o.children_.rend(); ++it) notify(**it);
    for (auto it = o.components_.rbegin(); it != o.components_.rend(); ++it)
      if ((*it)->awoken_) (*it)->OnDestroy();
  };
  notify(object);
  if (object.parent_) object.parent_->TreeChanged();
  // The object leaves its owner's list first and is freed when `doomed` goes out of scope, so its
  // destructors run with the list already consistent.
  std::unique_ptr<SceneObject> doomed;
  DetachFromOwner(object, doomed);
}

SceneObject* Scene::Find(std::string_view name) const {
  std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
    // Nothing below an inactive object can be live, so the whole branch is skipped.
    if (!o.liveInTree_) return nullptr;
    if (o.name == name) return &o;
    for (const auto& child : o.children_)
      if (SceneObject* found = search(*child)) return found;
    return nullptr;
  };
  for (const auto& root : roots_)
    if (SceneObject* found = search(*root)) return found;
  return nullptr;
}

// States are held by pointer so that a returned reference survives growth of the vector. Asking
// for slot 5 on an empty vector sizes it to 6 but allocates only that one state.
SingletonState& Scene::Singleton(size_t typeSlot) {
  if (singletons_.size() <= typeSlot) singletons_.resize(typeSlot + 1);
  if (!singletons_[typeSlot]) singletons_[typeSlot] = std::make_unique<SingletonState>();
  return *singletons_[typeSlot];
}

void Scene::BroadcastAppPause(bool paused) {
  app.SetPaused(paused);
  std::vector<Component*> targets;
  FindComponents<Component>(targets);
  for (Component* c : targets) c->OnAppPause(paused);
}

SceneObject* BuildObject(const ObjectTemplate* objectTemplate, SceneObject* parent) {
  return Scene::Current()->resources.BuildObject(objectTemplate, parent);
}

SceneObject* BuildObject(const SceneObject* original, SceneObject* parent) {
  return Scene::Current()->resources.BuildObject(original, parent);
}

// Uses the object's own scene, which need not be the current one.
void Destroy(SceneObject* object, float delaySeconds) {
  if (object) object->scene().Destroy(object, delaySeconds);
}

}  // namespace engine
