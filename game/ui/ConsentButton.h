#pragma once
#include "engine/scene/Component.h"

namespace game {

// The main menu's way back to the consent question.
class ConsentButton : public engine::Component {
public:
  void Start() override;
};

}  // namespace game
