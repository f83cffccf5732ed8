/*
 * Reuses the copies of one effect before building more. Take looks for an idle copy, then builds
 * up to the limit, then recycles the oldest. A copy leaves through HandOut, whose stamp decides
 * which one is oldest.
 */
#include "game/effects/EffectPool.h"

#include <algorithm>

#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {

using engine::SceneObject;

SceneObject* EffectPool::Take(engine::Scene& scene, SceneObject* parent) {
  if (!template_) template_ = scene.resources.Find(path_);
  if (!template_) return nullptr;
  // Checked before the search for an idle copy, so that one built from an older template version
  // is not returned.
  if (template_->version != version_) DropOldCopies(scene);
  // Copies destroyed from outside leave empty handles behind.
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [](const Copy& c) { return !c.object; }), copies_.end());
  for (Copy& copy : copies_)
    if (!copy.object->switchedOn()) return HandOut(copy);
  if (copies_.size() >= MAX_COPIES) {
    Copy& oldest = *std::min_element(copies_.begin(), copies_.end(),
                                     [](const Copy& a, const Copy& b) { return a.takenAt < b.takenAt; });
    oldest.object->SetSwitchedOn(false);
    return HandOut(oldest);
  }
  SceneObject* made = scene.resources.BuildObject(template_, parent);
  if (!made) return nullptr;
  copies_.push_back({made->ref(), 0});
  return HandOut(copies_.back());
}

SceneObject* EffectPool::HandOut(Copy& copy) {
  // Counting up before storing gives each hand-out a larger stamp than the last, so the smallest
  // marks the oldest.
  copy.takenAt = ++handedOut_;
  return copy.object.get();
}

void EffectPool::DropOldCopies(engine::Scene& scene) {
  for (const Copy& copy : copies_) scene.Destroy(copy.object.get());
  copies_.clear();
  version_ = template_->version;
}

}  // namespace game
