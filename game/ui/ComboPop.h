#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace game {

// Poses a label from its animator: while the animator is in `state` the object swells
// and settles back (a scale of 1 + amount at the middle of the clip), otherwise it
// stays at scale 1. The UI scales a widget around its pivot.
class ComboPop : public engine::Component {
public:
  engine::Animator* animator = nullptr;
  std::string state = "Pop";
  float amount = 0.35f;  // extra scale at the peak

  void AfterUpdate() override;
  void OnSleep() override;
};

}  // namespace game
