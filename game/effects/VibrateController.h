#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/Outcome.h"

namespace game {

// The one way to the device's vibration motor: it buzzes for the outcomes of play that
// a player should feel. The game controller holds the one instance; a device without a
// motor simply stays still.
class VibrateController : public engine::Component, public OutcomeReader {
public:
  static constexpr int HIT_MS = 50;       // an outbound shot reached the character
  static constexpr int DEFLECT_MS = 100;  // the shield sent a shot back: the device's short buzz

  // Callers count in 32 bits; the device takes 64.
  void Vib(int ms) { DoVibrate(static_cast<int64_t>(ms)); }
  void DoVibrate(int64_t ms);

  void OnFirstWake() override;
  void OnDestroy() override;
  void Read(std::span<const Outcome> outcomes) override;
};

}  // namespace game
