#include "game/effects/CameraMovement.h"

#include <cmath>

#include "engine/scene/MathUtil.h"
#include "game/core/GameManager.h"

namespace game {

void CameraMovement::LateUpdate() {
  if (!target) return;
  GameManager* gm = GameManager::Instance();
  const bool inPlay = gm && (gm->isGameStarted || gm->isGameEnded);
  const glm::vec3 runner = target->transform.position();
  glm::vec3 wanted, lookAt;
  if (inPlay) {
    wanted = runner + playOffset;
    lookAt = runner + lookAhead;
  } else {
    wanted = runner + (view == 1 ? upgradeOffset : homeOffset);
    lookAt = runner + glm::vec3(0.0f, 1.5f, 0.0f);
  }
  // Frame-rate independent smoothing; a paused game (scale 0) holds the camera still.
  const float blend = 1.0f - std::exp(-followSharpness * scene().time.deltaTime);
  engine::Transform& t = transform();
  t.SetPosition(glm::mix(t.position(), wanted, blend));
  const glm::quat aim = engine::LookRotation(lookAt - t.position());
  t.SetRotation(glm::slerp(t.rotation(), aim, blend));
}

}  // namespace game
