#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace game {

class GameManager;

// Lets touches reach the shield's stick only while play runs. The stick's touch area
// covers most of the screen, so outside play it would catch presses meant for the menus
// and draw its ring over them.
class StickGate : public engine::Component {
public:
  engine::Image* touchArea = nullptr;  // the stick's pointer-catching image; its object's own when unset

  void OnFirstWake() override;
  void OnWake() override { Apply(); }
  void Update() override { Apply(); }

private:
  void Apply();
  GameManager* gameMaster = nullptr;  // taken when made
};

}  // namespace game
