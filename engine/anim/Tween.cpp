/*
 * Starts tweens for game code and hands back light handles to them. Move, MoveY and Rotate all go
 * through Start, which finds the runner through the object's scene and pairs a weak reference to
 * it with the new tween's id; calls on the handle look the runner up first and do nothing once it
 * is gone.
 */
#include "engine/anim/Tween.h"

#include <utility>

#include "engine/anim/AnimationSystem.h"

namespace engine {

Tween Tween::Move(SceneObject& object, const glm::vec3& target, float duration) {
  return Start(TweenRunner::Kind::Move, object, target, duration);
}

Tween Tween::MoveY(SceneObject& object, float targetY, float duration) {
  return Start(TweenRunner::Kind::MoveY, object, glm::vec3(0.0f, targetY, 0.0f), duration);
}

Tween Tween::Rotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration) {
  return Start(TweenRunner::Kind::Rotate, object, eulerDegrees, duration);
}

Tween Tween::Start(TweenRunner::Kind kind, SceneObject& object, const glm::vec3& target, float duration) {
  TweenRunner& runner = object.scene().System<AnimationSystem>().tweens();
  Tween tween;
  tween.runner_ = runner.ref();
  tween.id_ = runner.Start(kind, object, target, duration);
  return tween;
}

// An id whose tween has ended matches nothing, so a callback set too late is dropped. Chaining it
// onto the creating call is in time even for a zero duration, which still lands only in a later
// Advance.
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRunner* runner = runner_.get()) runner->SetOnComplete(id_, std::move(callback));
  return *this;
}

void Tween::Kill() {
  if (TweenRunner* runner = runner_.get()) runner->Kill(id_);
}

bool Tween::active() const {
  const TweenRunner* runner = runner_.get();
  return runner && runner->IsRunning(id_);
}

}  // namespace engine
