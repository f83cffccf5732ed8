#include "game/ui/DesktopControls.h"

#include "engine/app/Input.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"
#include "game/ui/UIManager.h"

namespace game {

void DesktopControls::Update() {
  engine::Input& input = scene().System<engine::Input>();
  if (input.GetCommandDown(engine::Input::Command::Pause))
    if (UIManager* ui = Existing<UIManager>()) ui->PauseKey();
  const GameManager* gm = Existing<GameManager>();
  const bool started = gm && gm->isGameStarted;
  if (started && !wasStarted_) input.CentreAim();
  wasStarted_ = started;
}

}  // namespace game
