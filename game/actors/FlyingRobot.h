#pragma once
#include "game/actors/RobotClipCalls.h"

namespace engine {
class Animator;
}

namespace game {

// The animation side of a hovering robot: its clips' calls, plus the bob between two
// heights that its template starts once and that then runs for good.
class FlyingRobot : public RobotClipCalls {
public:
  static constexpr float HIGH = 3.0f;   // world height at the top of the bob
  static constexpr float LOW = 1.5f;    // world height at the bottom
  static constexpr float LEG_TIME = 1;  // seconds each way

  engine::Animator* anim = nullptr;

  void ListRequiredParts(PartList& parts) override;
  void OnWake() override;

  void AnimationOne();
  void AnimationTwo();
};

}  // namespace game
