/*
 * Keeps the live animators in a vector, each storing its own index so that removal needs no
 * search. A removal during the walk only nulls its slot, which keeps the loop's indices valid, and
 * Compact closes the gaps afterwards in order. Tweens step last, after the animators' events have
 * run.
 */
#include "engine/anim/AnimationSystem.h"

#include <cassert>

#include "engine/anim/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Scene& /*scene*/) { animators_.reserve(64); }

void AnimationSystem::OnAnimate(float dt) {
  if (!(dt > 0)) return;
  walking_ = true;
  // Animators that go live during the walk (an event activating an object) start next frame.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (a && a->enabled) a->Advance(dt);
  }
  walking_ = false;
  Compact();
  tweens_.Advance(dt);
}

void AnimationSystem::Add(Animator& animator) {
  assert(animator.systemIndex_ < 0 && "Animator registered twice: Add and Remove pair with OnWake and OnSleep");
  animator.systemIndex_ = static_cast<int>(animators_.size());
  animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  if (animator.systemIndex_ < 0) return;
  animators_[static_cast<size_t>(animator.systemIndex_)] = nullptr;
  animator.systemIndex_ = -1;
  ++holes_;
  if (!walking_) Compact();
}

void AnimationSystem::Compact() {
  if (holes_ == 0) return;
  size_t kept = 0;
  for (Animator* a : animators_) {
    if (!a) continue;
    // The index moves with its slot, or a later Remove would clear another animator's entry: in
    // [A, null, C], C goes from 2 to 1.
    a->systemIndex_ = static_cast<int>(kept);
    animators_[kept++] = a;
  }
  animators_.resize(kept);
  holes_ = 0;
}

}  // namespace engine
