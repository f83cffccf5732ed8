#include "game/ui/StickGate.h"

#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"

namespace game {

void StickGate::Awake() {
  if (!touchArea) touchArea = GetComponent<engine::Image>();
}

void StickGate::Apply() {
  if (!touchArea) return;
  const GameManager* gm = Existing<GameManager>();
  touchArea->raycastTarget = gm && gm->isGameStarted;
}

}  // namespace game
