#pragma once
#include "game/actors/RobotClipCalls.h"

namespace game {

// The animation side of a robot that stands or walks: its clips' calls, and the turn it
// takes at each appearance.
class StayRobot : public RobotClipCalls {
public:
  static constexpr float BOSS_YAW = 180;  // degrees: a boss faces back down the track, at the runner

  bool isFirst = true;

  void OnWake() override;
  void Start() override { isFirst = true; }
};

}  // namespace game
