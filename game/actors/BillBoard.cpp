#include "game/actors/BillBoard.h"

#include "engine/render/Camera.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Player.h"
#include "game/core/Wiring.h"
#include "game/world/ResourceManager.h"

namespace game {

void BillBoard::Start() { resourceMaster = Existing<ResourceManager>(); }

void BillBoard::Update() {
  if (!resourceMaster || !resourceMaster->ply || !resourceMaster->ply->cam) return;
  const glm::quat r = resourceMaster->ply->cam->transform().rotation();
  engine::Transform& t = transform();
  t.LookAt(t.position() + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
  const glm::vec3 euler = t.eulerAngles();
  rotationTemp = {0, euler.y, euler.z};
  t.SetEulerAngles(rotationTemp);
}

}  // namespace game
