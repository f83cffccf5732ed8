#pragma once
#include "engine/scene/Component.h"

namespace game {

class Desolve;
class Enemy;

// The animation side of a robot that stands or walks: its clips call these, and each
// forwards to the robot's Enemy or Desolve.
class StayRobot : public engine::Component {
public:
  static constexpr float BOSS_YAW = 180;  // degrees: a boss faces back down the track, at the runner

  Enemy* e = nullptr;
  Desolve* d = nullptr;
  bool isFirst = true;

  void OnEnable() override;
  void Start() override { isFirst = true; }

  void CanShoot();
  void Shoot();
  void CancelShoot();
  void Deactive();
  void CallDeadParticle();
};

}  // namespace game
