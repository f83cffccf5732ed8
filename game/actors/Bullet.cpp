#include "game/actors/Bullet.h"

#include "engine/scene/SceneObject.h"

namespace game {

void Bullet::OnEnable() {
  isDeflect = true;
  if (bombArea) bombArea->SetActive(false);
}

// A bullet taken over while still active keeps its isDeflect: only a real activation
// clears it. Speed and direction are reset at every hand-out.
void Bullet::OnObjectSpawn() {
  speed = OUTBOUND_SPEED;
  goDestroy = true;
}

void Bullet::SetSource(engine::SceneObject* source) {
  shooter = source ? source->ref() : engine::Ref<engine::SceneObject>();
}

}  // namespace game
