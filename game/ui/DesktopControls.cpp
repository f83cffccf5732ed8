#include "game/ui/DesktopControls.h"

#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"
#include "game/ui/UIManager.h"

namespace game {

void DesktopControls::Start() {
  gameMaster_ = &Require<GameManager>();
  screens_ = &Require<UIManager>();
}

void DesktopControls::Update() {
  engine::Input& input = scene().System<engine::Input>();
  if (input.GetCommandDown(engine::Input::Command::Pause)) screens_->PauseKey();
  const bool started = gameMaster_->isGameStarted();
  if (started && !wasStarted_) input.CentreAim();
  wasStarted_ = started;
}

}  // namespace game
