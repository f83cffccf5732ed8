#include "game/actors/BillBoard.h"

#include "engine/render/Camera.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Arena.h"
#include "game/actors/Player.h"
#include "game/core/Wiring.h"

namespace game {

void BillBoard::Start() { arena = &Wired(scene().System<ArenaSlot>().arena, "world"); }

void BillBoard::Update() {
  // The character, and the camera it plays under, come while the world loads.
  const Player* runner = arena->Runner();
  if (!runner || !runner->cam) return;
  const glm::quat r = runner->cam->transform().rotation();
  engine::Transform& t = transform();
  t.LookAt(t.position() + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
  const glm::vec3 euler = t.worldAngles();
  rotationTemp = {0, euler.y, euler.z};
  t.SetEulerAngles(rotationTemp);
}

}  // namespace game
