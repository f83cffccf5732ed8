#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace game {

// On the HUD's combo label: its pop animation calls ComboNext when it is done, so the
// next combo can pop it again.
class ComboUp : public engine::Component {
public:
  engine::Animator* anim = nullptr;  // with the bool flag "IsActive"

  void ComboNext();
};

}  // namespace game
