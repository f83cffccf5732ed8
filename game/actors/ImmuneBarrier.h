#pragma once
#include "engine/scene/Component.h"

namespace game {

// On the immunity barrier: its closing animation ends by calling Dead, which takes the
// barrier down. The player raises it again by activating it.
class ImmuneBarrier : public engine::Component {
public:
  void Dead();
};

}  // namespace game
