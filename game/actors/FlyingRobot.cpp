/*
 * Passes animation calls on to the robot's Enemy and Desolve, skipping a reference that is unset,
 * and moves the object up and down with two chained tweens.
 */
#include "game/actors/FlyingRobot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Desolve.h"
#include "game/actors/Enemy.h"
#include "game/core/AnimationNames.h"

namespace game {

void FlyingRobot::OnEnable() {
  // The identity rotation, so no turn from an earlier appearance carries over.
  transform().SetRotation(glm::quat(1, 0, 0, 0));
  if (anim) anim->Play(AnimationNames::IDLE);
}

void FlyingRobot::CanShoot() {
  if (e) e->StartShoot();
}

void FlyingRobot::Shoot() {
  if (e) e->Shoot();
}

void FlyingRobot::CancelShoot() {
  if (e) e->CancelShoot();
}

void FlyingRobot::Deactive() {
  if (e) e->Deactive();
}

void FlyingRobot::CallParticleDead() {
  if (d) d->StartTask(d->Hide());
}

// Each leg starts the other on completion, so one call keeps the bob going.
void FlyingRobot::AnimationOne() {
  engine::Tween::MoveY(object(), HIGH, LEG_TIME).OnComplete([this] { AnimationTwo(); });
}

void FlyingRobot::AnimationTwo() {
  engine::Tween::MoveY(object(), LOW, LEG_TIME).OnComplete([this] { AnimationOne(); });
}

}  // namespace game
