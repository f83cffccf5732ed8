#pragma once
#include <cstddef>
#include <vector>

#include "engine/anim/TweenRunner.h"
#include "engine/scene/Scene.h"

namespace engine {

class Animator;

// Advances, in the animate phase of each frame with the scaled frame time, every live and
// enabled animator (in the order they went live), then every tween. A frame of zero scaled
// time (time scale 0) changes nothing: no transition, no event, no tween step.
class AnimationSystem : public SceneSystem {
public:
  explicit AnimationSystem(Scene& scene);

  void OnAnimate(float dt) override;

  TweenRunner& tweens() { return tweens_; }
  size_t animatorCount() const { return animators_.size() - holes_; }

private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Compact();

  std::vector<Animator*> animators_;  // live animators; a removal during the walk leaves a hole
  size_t holes_ = 0;
  bool walking_ = false;
  TweenRunner tweens_;
};

}  // namespace engine
