#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace game {

class Desolve;
class Enemy;

// The calls a robot's clips make, whichever way it moves: each goes to the robot's Enemy
// or its dissolve.
class RobotClipCalls : public engine::Component, public TemplateParts {
public:
  Enemy* e = nullptr;
  Desolve* d = nullptr;

  void ListRequiredParts(PartList& parts) override;
  void CanShoot();
  void Shoot();
  void CancelShoot();
  void Deactive();
  void CallParticleDead();
};

}  // namespace game
