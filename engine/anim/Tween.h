#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/anim/TweenRunner.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;

// A handle to a running tween, in the manner of DOTween:
//
//   Tween::MoveY(object(), 3.0f, 1.0f).OnComplete([this] { AnimationTwo(); });
//
// Every tween eases in-out quadratically over its duration in scaled seconds, advancing
// in the animate phase after the animators; see TweenRunner for what ends or replaces
// one. A handle is a weak reference: it may outlive its tween and its scene, and then
// does nothing.
class Tween {
public:
  Tween() = default;

  // To a world position.
  static Tween Move(SceneObject& object, const glm::vec3& target, float duration);
  // The world height only.
  static Tween MoveY(SceneObject& object, float targetY, float duration);
  // To a world rotation given as Euler angles in degrees (z, then x, then y), the shortest way.
  static Tween Rotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration);

  // Called once, right after the tween has landed on its target; replaces an earlier callback.
  Tween& OnComplete(std::function<void()> callback);
  // Stops it where it is; its callback is not called.
  void Kill();
  bool active() const;

private:
  static Tween Start(TweenRunner::Kind kind, SceneObject& object, const glm::vec3& target, float duration);

  Ref<TweenRunner> runner_;
  TweenRunner::Id id_;
};

}  // namespace engine
