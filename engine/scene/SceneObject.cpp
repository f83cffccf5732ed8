/*
 * Maintains the object hierarchy and turns changes of activity into component hooks. `switchedOn_`
 * is an object's own switch, while `liveInTree_` also needs every ancestor to be on. Switching and
 * reparenting end in `RefreshHierarchyActivation`, which first has `MarkSubtree` flip the flags
 * and list the components, then calls the hooks from that list. Shape changes go through
 * `TreeChanged`, which raises the version of the object and its ancestors.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), kinds_(scene.componentKinds_) {}

SceneObject::~SceneObject() {
  // Components go before children so that no component sees a half-destroyed subtree.
  components_.clear();
  children_.clear();
}

// Under an inactive parent only the stored switch changes; hooks wait until the parent becomes
// live.
void SceneObject::SetSwitchedOn(bool active) {
  if (active == switchedOn_) return;
  switchedOn_ = active;
  RefreshHierarchyActivation();
}

SceneObject* SceneObject::Child(size_t index) const {
  if (index >= children_.size()) {
    Log::Current().Debug("Child(" + std::to_string(index) + ") of '" + name + "' does not exist");
    return nullptr;
  }
  return children_[index].get();
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (const auto& child : children_)
    if (child->name == childName) return child.get();
  return nullptr;
}

SceneObject* SceneObject::AddChild(std::string childName) { return scene_.CreateObject(std::move(childName), this); }

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    assert(p != this && "SetParent: an object cannot be moved under its own subtree");
  // World values must be read before the move, while the old ancestors still define them.
  const glm::vec3 worldPosition = transform.position();
  const glm::quat worldRotation = transform.rotation();
  const glm::vec3 worldScale = transform.lossyScale();

  // Called while `parent_` still names the old parent, so the old ancestors are counted; the later
  // call covers this object and the new ones.
  if (parent_) parent_->TreeChanged();
  std::unique_ptr<SceneObject> self;
  scene_.DetachFromOwner(*this, self);
  parent_ = newParent;
  scene_.OwnerList(newParent).push_back(std::move(self));
  TreeChanged();

  if (worldPositionStays) {
    transform.SetPosition(worldPosition);
    transform.SetRotation(worldRotation);
    // Scale is divided per axis: a world scale of 2 under a parent scale of 4 becomes a local 0.5.
    const glm::vec3 parentScale = newParent ? newParent->transform.lossyScale() : glm::vec3(1.0f);
    transform.localScale = worldScale / parentScale;
  }
  // Runs last, so that hooks see the new parent and the final placement.
  RefreshHierarchyActivation();
}

void SceneObject::SetAsLastSibling() {
  auto& list = scene_.OwnerList(parent_);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
  // Rotating keeps the list's storage, so a walk over it by index stays valid.
  if (it != list.end()) std::rotate(it, it + 1, list.end());
  if (parent_) parent_->TreeChanged();
}

void SceneObject::TreeChanged() {
  for (SceneObject* o = this; o; o = o->parent_) ++o->treeVersion_;
}

// On an inactive object the component is only stored, and its first wake comes with a later
// activation. On a live one both wake hooks run before this returns.
void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  TreeChanged();
  if (!liveInTree_) return;
  c.awoken_ = true;
  c.OnFirstWake();
  // OnFirstWake may have switched the object off, or off and on again. In the second case the
  // nested walk has already woken the component, and going on would add it to the update list
  // twice.
  if (!liveInTree_ || c.live_) return;
  c.live_ = true;
  scene_.updateList().Add(c);
  c.OnWake();
}

// Calls no hooks, so every flag in the subtree is settled before the first hook runs. With child A
// on and child B off, activation lists this object's components and then A's; B's whole branch is
// left out.
void SceneObject::MarkSubtree(bool active) {
  auto& scratch = scene_.activationScratch();
  if (active) {
    liveInTree_ = true;
    for (const auto& c : components_) scratch.push_back(c.get());
    for (const auto& child : children_)
      if (child->switchedOn_) child->MarkSubtree(true);
  } else {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
      if ((*it)->liveInTree_) (*it)->MarkSubtree(false);
    liveInTree_ = false;
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) scratch.push_back(it->get());
  }
}

void SceneObject::RefreshHierarchyActivation() {
  const bool parentActive = parent_ ? parent_->liveInTree_ : true;
  const bool now = switchedOn_ && parentActive;
  if (now == liveInTree_) return;

  auto& scratch = scene_.activationScratch();
  // The scratch list is shared by nested calls, so each one works only on its own slice, from
  // `begin` to `end`.
  const size_t begin = scratch.size();
  MarkSubtree(now);
  const size_t end = scratch.size();
  UpdateList& updates = scene_.updateList();
  // Indices, not iterators: a nested activation appends past `end` and trims back.
  for (size_t i = begin; i < end; ++i) {
    Component* c = scratch[i];
    // Read afresh for each component, since an earlier hook may have switched this part of the
    // tree back.
    const bool objectActive = c->object_->liveInTree_;
    if (now) {
      if (!objectActive || c->live_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->OnFirstWake();
        if (!c->object_->liveInTree_ || c->live_) continue;
      }
      c->live_ = true;
      updates.Add(*c);
      c->OnWake();
    } else {
      if (objectActive || !c->live_) continue;
      // The flag drops before OnSleep, so a nested walk started by the hook does not put the
      // component to sleep again.
      c->live_ = false;
      updates.Remove(*c);
      c->StopAllTasks();
      c->OnSleep();
    }
  }
  scratch.resize(begin);
}

}  // namespace engine
