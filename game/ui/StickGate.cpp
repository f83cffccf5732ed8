#include "game/ui/StickGate.h"

#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"

namespace game {

void StickGate::Awake() {
  gameMaster = &Require<GameManager>();
  if (!touchArea) touchArea = GetComponent<engine::Image>();
}

void StickGate::Apply() {
  if (!touchArea) return;
  touchArea->raycastTarget = gameMaster->isGameStarted();
}

}  // namespace game
