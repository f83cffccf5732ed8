#include "game/effects/VibrateController.h"

#include "engine/scene/Scene.h"
#include "engine/sdk/Haptics.h"
#include "game/core/Outcomes.h"

namespace game {

// The haptics service ignores a count of zero or less, so a bad duration is a no-op.
void VibrateController::DoVibrate(int64_t ms) { scene().System<engine::HapticsSystem>().Vibrate(ms); }

void VibrateController::OnFirstWake() { scene().System<Outcomes>().AddReader(*this); }

void VibrateController::OnDestroy() {
  if (auto* outcomes = scene().FindSystem<Outcomes>()) outcomes->RemoveReader(*this);
}

// A deflection used to ask for 50 ms and then at once for the device's own 100 ms; a new
// request replaces the running one, so the motor only ever ran the 100 ms. One request.
void VibrateController::Read(std::span<const Outcome> outcomes) {
  for (const Outcome& o : outcomes) {
    if (o.kind == Outcome::Kind::Deflected)
      Vib(DEFLECT_MS);
    else if (o.kind == Outcome::Kind::PlayerHit)
      Vib(HIT_MS);
  }
}

}  // namespace game
