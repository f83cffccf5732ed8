/*
 * Steps tweens held in a growing array of slots with a free list. Start takes a slot and returns
 * its index and generation; Advance moves the tween and frees the slot on landing. Free bumps the
 * generation, so Find rejects a handle to a slot's earlier tween. Callbacks may start or kill
 * tweens during the walk, so slots are reused but never erased.
 */
#include "engine/anim/TweenRunner.h"  // first: it brings <cstdint>, which tweeny's header needs on g++ 12

#include <tweeny/easing.h>

#include <algorithm>
#include <utility>

#include "engine/scene/MathUtil.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Float frame times summed up land a hair short of a duration (50 x 0.02f < 1).
constexpr double kTimeEpsilon = 1e-6;

bool SameProperty(TweenRunner::Kind a, TweenRunner::Kind b) {
  return (a == TweenRunner::Kind::Rotate) == (b == TweenRunner::Kind::Rotate);
}
}  // namespace

TweenRunner::TweenRunner() {
  records_.reserve(64);
  free_.reserve(64);
}

TweenRunner::Id TweenRunner::Start(Kind kind, SceneObject& object, const glm::vec3& target, float duration) {
  for (size_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    // The address alone may match a destroyed object's tween, which is ending anyway.
    if (r.key == &object && r.alive && SameProperty(r.kind, kind)) Free(i);
  }
  size_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = records_.size();
    records_.emplace_back();
  }
  Record& r = records_[index];
  r.target = object.ref();
  r.key = &object;
  r.onComplete = nullptr;
  r.toPosition = target;
  r.toRotation = kind == Kind::Rotate ? EulerToQuat(target) : glm::quat(1, 0, 0, 0);
  r.elapsed = 0;
  r.duration = duration > 0 ? duration : 0.0f;  // also turns NaN into an instant tween
  // A slot reused during the walk may lie ahead of the loop, so its pass number makes Advance skip
  // it until the next step. Passes count from 1, so 0 matches none.
  r.bornInPass = walking_ ? pass_ : 0;
  r.kind = kind;
  r.alive = true;
  r.started = false;
  return {static_cast<uint32_t>(index), r.generation};
}

void TweenRunner::SetOnComplete(Id id, std::function<void()> callback) {
  if (Record* r = Find(id)) r->onComplete = std::move(callback);
}

void TweenRunner::Kill(Id id) {
  if (Find(id)) Free(id.index);
}

bool TweenRunner::IsRunning(Id id) const {
  const Record* r = Find(id);
  // A destroyed object's tween keeps its slot until the next Advance, so the target is tested too.
  return r && r->target;
}

void TweenRunner::Advance(float dt) {
  if (!(dt > 0)) return;
  ++pass_;
  walking_ = true;
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    // Re-read each time: a callback may start tweens and so move the records.
    Record& r = records_[i];
    if (!r.alive || r.bornInPass == pass_) continue;
    SceneObject* object = r.target.get();
    if (!object) {
      Free(i);
      continue;
    }
    if (!object->liveInTree()) continue;
    Transform& transform = object->transform;
    if (!r.started) {
      r.started = true;
      r.fromPosition = transform.position();
      r.fromRotation = transform.rotation();
      r.pathRotation = glm::dot(r.fromRotation, r.toRotation) < 0 ? -r.toRotation : r.toRotation;
    }
    r.elapsed += dt;
    // A zero duration is done on its first step, so the division by it below is not reached.
    const bool done = r.elapsed + kTimeEpsilon >= r.duration;
    // For example, 0.5 s into a 2 s tween the fraction is 0.25 and the eased value 0.125.
    const float eased =
        done ? 1.0f : tweeny::easing::quadraticInOut.run(static_cast<float>(r.elapsed / r.duration), 0.0f, 1.0f);
    switch (r.kind) {
      case Kind::Move:
        transform.SetPosition(done ? r.toPosition : glm::mix(r.fromPosition, r.toPosition, eased));
        break;
      case Kind::MoveY: {
        // The position is read afresh each step, so x and z stay free for other code to move.
        glm::vec3 p = transform.position();
        p.y = done ? r.toPosition.y : glm::mix(r.fromPosition.y, r.toPosition.y, eased);
        transform.SetPosition(p);
        break;
      }
      case Kind::Rotate:
        transform.SetRotation(done ? r.toRotation : glm::slerp(r.fromRotation, r.pathRotation, eased));
        break;
    }
    if (!done) continue;
    // Moved out because Free clears the slot's copy, and the callback may grow records_ and leave
    // r dangling.
    std::function<void()> callback = std::move(r.onComplete);
    Free(i);  // before the call, which may start a new tween on the same object
    if (callback) callback();
  }
  walking_ = false;
}

// The slot must be alive: freeing it twice would list it twice in free_ and hand it to two tweens.
void TweenRunner::Free(size_t index) {
  Record& r = records_[index];
  r.alive = false;
  ++r.generation;
  r.target.reset();
  r.key = nullptr;
  r.onComplete = nullptr;
  free_.push_back(static_cast<uint32_t>(index));
}

TweenRunner::Record* TweenRunner::Find(Id id) {
  if (id.index >= records_.size()) return nullptr;
  Record& r = records_[id.index];
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

const TweenRunner::Record* TweenRunner::Find(Id id) const { return const_cast<TweenRunner*>(this)->Find(id); }

}  // namespace engine
