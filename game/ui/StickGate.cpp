#include "game/ui/StickGate.h"

#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"

namespace game {

void StickGate::Awake() {
  gameMaster_ = &Require<GameManager>();
  if (!touchArea) touchArea = GetComponent<engine::Image>();
}

void StickGate::Apply() {
  if (!touchArea) return;
  touchArea->raycastTarget = gameMaster_->isGameStarted();
}

}  // namespace game
