/*
 * Copies isGameStarted into the image's takesPointer at every wake and update, and does nothing
 * when no image was found.
 */
#include "game/ui/StickGate.h"

#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"

namespace game {

void StickGate::OnFirstWake() {
  gameMaster = &Require<GameManager>();
  if (!touchArea) touchArea = Find<engine::Image>();
}

void StickGate::Apply() {
  if (!touchArea) return;
  touchArea->takesPointer = gameMaster->isGameStarted();
}

}  // namespace game
