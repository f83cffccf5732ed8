#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentKinds.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeSlot.h"

namespace engine {

class Scene;

// A node of the scene: hierarchy, activation, components and a transform, nothing more.
//
// Activation order: when an object becomes active in the hierarchy, it and its subtree
// are notified parent first, children in order, each object's components in the order
// they were added (OnFirstWake on the first activation, then OnWake). On deactivation the
// walk runs backwards: children in reverse before their parent, components in reverse
// (tasks stopped, then OnSleep). A hook may change activation again; the walk then
// skips every component whose state no longer matches, so hooks pair up exactly.
class SceneObject : public RefTarget {
public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  bool survivesSceneChange =
      false;  // only one scene is ever loaded today; the flag keeps the rule for when there are more
  Transform transform{*this};

  bool switchedOn() const { return switchedOn_; }
  bool liveInTree() const { return liveInTree_; }
  void SetSwitchedOn(bool active);
  bool HasTag(std::string_view t) const { return tag == t; }

  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* Child(size_t index) const;
  SceneObject* FindChild(std::string_view childName) const;
  SceneObject* AddChild(std::string childName);
  // Moves this object under newParent (nullptr: to the scene root).
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  // Moves this object to the end of its siblings, so that it is drawn above them.
  void SetAsLastSibling();
  // A count that grows whenever an object is added to, removed from, moved within or
  // reordered in this object's subtree, or a component is added to one of its objects.
  // Activation leaves it alone. Lists built from a subtree compare it to know they are stale.
  uint64_t treeVersion() const { return treeVersion_; }

  template <class T, class... Args>
  T* Add(Args&&... args);
  template <class T>
  T* Find() const;
  template <class T>
  T* FindInTree(bool includeInactive = false) const;
  template <class T>
  void FindAllInTree(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene& scene() const { return scene_; }
  Ref<SceneObject> ref() const { return MakeRef(const_cast<SceneObject*>(this)); }

  // The resource path of the template this object was built from, if any.
  const std::string& templatePath() const { return templatePath_; }

private:
  friend class Scene;
  friend class Resources;

  void AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  static bool IsA(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
  }
  // Whether the component is a T: by its class number and the scene's table where T is a
  // component class, by a cast where it is an interface.
  template <class T>
  T* As(Component* c) const;
  void RefreshHierarchyActivation();
  void MarkSubtree(bool active);
  // This object and every ancestor: their subtree has changed shape.
  void TreeChanged();

  Scene& scene_;
  ComponentKinds& kinds_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool switchedOn_ = true;
  bool liveInTree_ = true;
  bool destroyQueued_ = false;
  uint64_t treeVersion_ = 0;
  std::string templatePath_;
};

template <class T, class... Args>
T* SceneObject::Add(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  component->typeSlot_ = TypeSlot<T>();
  AttachComponent(std::move(component));
  return raw;
}

template <class T>
T* SceneObject::As(Component* c) const {
  if constexpr (std::is_base_of_v<Component, T>) {
    const size_t want = TypeSlot<T>();
    if (c->typeSlot_ == want) return static_cast<T*>(c);
    return kinds_.Is(want, c->typeSlot_, c, &IsA<T>) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

template <class T>
T* SceneObject::Find() const {
  for (const auto& c : components_)
    if (T* t = As<T>(c.get())) return t;
  return nullptr;
}

template <class T>
T* SceneObject::FindInTree(bool includeInactive) const {
  if (!includeInactive && !liveInTree_) return nullptr;
  if (T* own = Find<T>()) return own;
  for (const auto& child : children_)
    if (T* found = child->FindInTree<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
void SceneObject::FindAllInTree(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !liveInTree_) return;
  for (const auto& c : components_)
    if (T* t = As<T>(c.get())) out.push_back(t);
  for (const auto& child : children_) child->FindAllInTree<T>(out, includeInactive);
}

template <class T>
T* Component::Find() const {
  return object_->Find<T>();
}

template <class T>
T* Component::FindInTree(bool includeInactive) const {
  return object_->FindInTree<T>(includeInactive);
}

}  // namespace engine
