#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

#include "game/core/Phase.h"

namespace game {

// What happened in play that a player should see, hear or feel. Game state has already
// changed by the time one is pushed; an outcome only carries what the effects need.
struct Outcome {
  enum class Kind : uint8_t {
    Deflected,   // the shield sent a bullet back; at: the shield, combo: after the raise
    RobotHit,    // a deflected shot struck a robot; at: the robot, blast: the shot shows its blast
    PlayerHit,   // an outbound shot reached the character; at: the character
    PlayerDown,  // the character died (or waits on the revive offer); at: the character
    ShotFired,   // a bullet came into play; at: where it appeared
    ShieldRaised,
    BatteryBeep,     // the low-battery pulse
    BatteryWarning,  // the battery ran out
    PhaseChanged,    // the controller entered `phase`
  };
  Kind kind = Kind::Deflected;
  glm::vec3 at{0.0f};  // world units
  int32_t combo = 0;   // the controller's combo when it happened
  bool blast = false;
  Phase phase = Phase::Menu;  // PhaseChanged: the phase entered
  Phase under = Phase::Menu;  // PhaseChanged: what a pause holds, else the phase itself
};

// Something that shows an outcome: sound, particles, vibration, the HUD, the camera.
class OutcomeReader {
public:
  virtual ~OutcomeReader() = default;
  virtual void Read(std::span<const Outcome> outcomes) = 0;
};

}  // namespace game
