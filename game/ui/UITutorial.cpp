#include "game/ui/UITutorial.h"

#include "engine/app/Input.h"
#include "game/core/GameManager.h"

namespace game {

void UITutorial::Update() {
  timer += scene().time.deltaTime;
  const bool touched = scene().System<engine::Input>().GetPointerDown();
  if (!touched && timer < TIMEOUT) return;
  if (!touched) timer = 0;
  gameObject().SetActive(false);
  if (GameManager* gm = GameManager::Instance()) gm->StartGame();
}

}  // namespace game
