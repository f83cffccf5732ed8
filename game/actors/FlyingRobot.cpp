/*
 * Wakes the robot unrotated in its idle clip, and bobs it with two tweens that each start the
 * other on completion.
 */
#include "game/actors/FlyingRobot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "game/core/AnimationNames.h"

namespace game {

void FlyingRobot::ListRequiredParts(PartList& parts) {
  RobotClipCalls::ListRequiredParts(parts);
  parts.Required("anim", anim);
}

void FlyingRobot::OnWake() {
  transform().SetRotation(glm::quat(1, 0, 0, 0));
  anim->Play(AnimationNames::IDLE);
}

void FlyingRobot::AnimationOne() {
  // One call keeps the loop going: up to 3.0, down to 1.5, two seconds a round.
  engine::Tween::MoveY(object(), HIGH, LEG_TIME).OnComplete([this] { AnimationTwo(); });
}

void FlyingRobot::AnimationTwo() {
  engine::Tween::MoveY(object(), LOW, LEG_TIME).OnComplete([this] { AnimationOne(); });
}

}  // namespace game
