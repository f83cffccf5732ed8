#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Camera;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace game {

class GameManager;
class Screens;
class ShieldBattery;

// The character's energy shield: turns towards the joystick, rises while a finger goes
// down on the play area and drops when it lifts, and takes the combo's tint. A raised
// shield is its "Shield" body switched on; raising and lowering switches the battery
// between draining and charging, and an empty battery forces it down.
class Shield : public engine::Component, public TemplateParts {
public:
  static constexpr float PLAY_AREA = 0.83f;   // of the screen height, from the bottom: the top bar is not play area
  static constexpr float MAX_SIDE = 0.9f;     // stick x held within +-0.9
  static constexpr float MIN_FORWARD = 0.1f;  // stick y held at 0.1 or more: never backwards
  static constexpr float MAX_TURN_Y = 0.6f;   // quaternion y held within +-0.6: bounds the turn to a side

  engine::Camera* cam = nullptr;                  // kept for the templates; nothing reads it
  uint32_t layer = 0;                             // kept for the templates; nothing reads it
  engine::SceneObject* objectInvis = nullptr;     // kept for the templates; nothing reads it
  engine::SceneObject* shield = nullptr;          // the "Shield" body: active while raised
  engine::SceneObject* particleShield = nullptr;  // shown with the shield
  std::array<engine::Color32, 4> colorChange{};   // tint by combo step
  engine::MeshRenderer* shieldRend = nullptr;
  float positionY = 0;  // pixels from the bottom; touches above it neither raise nor lower
  int32_t t = 0;        // index of the current tint
  float inputX = 0;
  float inputZ = 0;

  void Start() override;
  void Update() override;
  void ListRequiredParts(PartList& parts) override;
  void FaceTarget();

  // combo 0..3 as it stands, then (combo - 1) mod 4.
  static int TintIndex(int combo) { return combo > 3 ? (combo - 1) % 4 : combo; }

private:
  GameManager* gameMaster = nullptr;  // both taken at the start
  Screens* screens_ = nullptr;
  ShieldBattery* battery_ = nullptr;
};

}  // namespace game
