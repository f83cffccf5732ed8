#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace game {

class Desolve;
class Enemy;

// The animation side of a hovering robot: the same forwards as StayRobot, plus the bob
// between two heights that its template starts once and that then runs for good.
class FlyingRobot : public engine::Component {
public:
  static constexpr float HIGH = 3.0f;   // world height at the top of the bob
  static constexpr float LOW = 1.5f;    // world height at the bottom
  static constexpr float LEG_TIME = 1;  // seconds each way

  Enemy* e = nullptr;
  Desolve* d = nullptr;
  engine::Animator* anim = nullptr;

  void OnEnable() override;

  void CanShoot();
  void Shoot();
  void CancelShoot();
  void Deactive();
  void CallParticleDead();
  void AnimationOne();
  void AnimationTwo();
};

}  // namespace game
