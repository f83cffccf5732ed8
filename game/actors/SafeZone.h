#pragma once
#include "engine/scene/Component.h"

namespace game {

// A trigger volume that silences every robot entering it for the rest of its appearance:
// it keeps moving and can still be destroyed, but fires no more.
class SafeZone : public engine::Component {
public:
  void Start() override;
  void OnContactEnter(engine::SceneObject& other) override;
};

}  // namespace game
