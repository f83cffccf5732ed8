#include "game/effects/CameraMovement.h"

#include <cmath>

#include "engine/scene/MathUtil.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/Screens.h"
#include "game/core/Wiring.h"
#include "game/world/ResourceManager.h"

namespace game {

void CameraMovement::Start() {
  gameMaster = &Require<GameManager>();
  world_ = &Require<ResourceManager>();
  screens_ = &Wired(gameMaster->uiMaster, "screens");
}

// The character comes while the world loads; its resting place sets the menus' views.
const glm::vec3* CameraMovement::Resting() const { return world_->ply ? &world_->ply->vecCam : nullptr; }

void CameraMovement::MoveTo(glm::vec3 offset, glm::vec3 euler) {
  const glm::vec3* resting = Resting();
  temp = offset + (resting ? *resting : glm::vec3(0.0f));
  // Both start together; a rotation tween turns the shortest way.
  move_ = engine::Tween::Move(object(), temp, MOVE_TIME);
  turn_ = engine::Tween::Rotate(object(), euler, MOVE_TIME);
}

void CameraMovement::UpgradeMovement() {
  view_ = 1;
  MoveTo(UPGRADE_OFFSET, UPGRADE_EULER);
}

void CameraMovement::HomeMovement() {
  view_ = 0;
  MoveTo(HOME_OFFSET, HOME_EULER);
}

void CameraMovement::AfterUpdate() {
  const bool inPlay = gameMaster->isGameStarted() || gameMaster->isGameEnded();
  engine::Transform& t = transform();
  if (!inPlay) {
    // Between games the views hold; a fade into a retry (no menu shown) leaves it still.
    if (!screens_->MenuShown()) return;
    if (wasInPlay_) {
      wasInPlay_ = false;
      HomeMovement();
      return;
    }
    if (Moving()) return;
    const glm::vec3* resting = Resting();
    if (!resting) return;
    t.SetPosition(*resting + (view_ == 1 ? UPGRADE_OFFSET : HOME_OFFSET));
    t.SetEulerAngles(view_ == 1 ? UPGRADE_EULER : HOME_EULER);
    return;
  }

  if (!wasInPlay_) {
    wasInPlay_ = true;
    move_.Kill();  // a view move still under way would fight the follow
    turn_.Kill();
  }
  engine::SceneObject* runner = target ? target : world_->player;
  if (!runner) return;
  const glm::vec3 at = runner->transform.position();
  // Frame-rate independent smoothing; a paused game (scale 0) holds the camera still.
  const float blend = 1.0f - std::exp(-followSharpness * scene().time.deltaTime);
  t.SetPosition(glm::mix(t.position(), at + playOffset, blend));
  const glm::quat aim = engine::LookRotation(at + lookAhead - t.position());
  t.SetRotation(glm::slerp(t.rotation(), aim, blend));
}

}  // namespace game
