#include "game/actors/Player.h"

#include "engine/scene/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
void Hide(engine::SceneObject* object) {
  if (object) object->SetActive(false);
}
}  // namespace

void Player::TakeScore() {
  if (GameManager* gm = GameManager::Instance()) score = gm->score;
}

void Player::HideShield() {
  Hide(shield);
  Hide(particle);
}

void Player::ResetPlayer() {
  TakeScore();
  if (meshPlayer) meshPlayer->SetActive(true);
  isDeath = false;
  isBoss = false;
  // The barrier goes down with its object, so its state does too: a reset never leaves
  // deflections uncounted behind a barrier that is not there.
  isBarrier = false;
  isCounting = false;
  Hide(shield);
  Hide(particle);
  Hide(immuneObject);
  StopAllTasks();
  CallMeshPlayer();
}

void Player::CallMeshPlayer() {
  TakeScore();
  if (meshPlayer) meshPlayer->SetActive(true);
}

void Player::CallBarrier() {
  gameMaster = GameManager::Instance();
  if (!gameMaster || gameMaster->comboBarrier < BARRIER_COMBO) return;
  if (immuneObject && immuneObject->activeInHierarchy()) return;
  UIManager* ui = UIManager::Instance();
  if (ui && ui->upgradeManager) Bduration = ui->upgradeManager->barrierDuration;
  isBarrier = true;
  isCounting = true;
  if (immuneObject) immuneObject->SetActive(true);
  gameMaster->comboBarrier = 0;
}

void Player::StopCallDead() { Hide(deadParticle); }

void Player::ResetForRevive() { isDeath = false; }

}  // namespace game
