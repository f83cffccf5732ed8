/*
 * Adds up frame time while the tutorial shows; a pointer press, an accepted key or the timeout
 * switches its own object off and then has the GameManager start the game.
 */
#include "game/ui/UITutorial.h"

#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"

namespace game {

void UITutorial::OnFirstWake() { gameMaster = &Require<GameManager>(); }

void UITutorial::OnWake() { shownFrame_ = scene().time.frameCount; }

void UITutorial::Update() {
  timer += scene().time.deltaTime;
  const engine::Input& input = scene().System<engine::Input>();
  using Command = engine::Input::Command;
  // Keys count only from the frame after the wake-up.
  const bool keyed = scene().time.frameCount != shownFrame_ &&
                     (input.GetCommandDown(Command::Shield) || input.GetCommandDown(Command::Submit));
  const bool touched = input.GetPointerDown() || keyed;
  if (!touched && timer < TIMEOUT) return;
  if (!touched) timer = 0;
  object().SetSwitchedOn(false);
  gameMaster->StartGame();
}

}  // namespace game
