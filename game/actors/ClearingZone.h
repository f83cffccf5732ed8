#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

// A trigger volume that keeps the endless corridor going: an ENVIRONMENT zone moves a
// floor tile the runner has passed six tile lengths ahead as the tile leaves it, and a
// PARTICLE zone hides effect objects that drift into it. ENEMY and BULLET zones do nothing.
class ClearingZone : public engine::Component {
public:
  enum class CLEARTYPE : int32_t { ENEMY = 1, BULLET = 2, ENVIRONMENT = 3, PARTICLE = 4 };
  static constexpr float TRACK_LOOP = 420;  // six tiles of 70 units

  CLEARTYPE clearType = CLEARTYPE::ENVIRONMENT;

  void Start() override;
  void OnContactEnter(engine::SceneObject& other) override;
  void OnContactExit(engine::SceneObject& other) override;
};

}  // namespace game
