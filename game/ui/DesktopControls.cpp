/*
 * Polls the pause command and the game's started state once per update.
 */
#include "game/ui/DesktopControls.h"

#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"
#include "game/ui/UIManager.h"

namespace game {

void DesktopControls::Start() {
  gameMaster = &Require<GameManager>();
  uiMaster = &Require<UIManager>();
}

void DesktopControls::Update() {
  engine::Input& input = scene().System<engine::Input>();
  if (input.GetCommandDown(engine::Input::Command::Pause)) uiMaster->PauseKey();
  const bool started = gameMaster->isGameStarted();
  // Fires only on the change from not started to started, so the aim is not pulled back to the
  // centre during play.
  if (started && !wasStarted_) input.CentreAim();
  wasStarted_ = started;
}

}  // namespace game
