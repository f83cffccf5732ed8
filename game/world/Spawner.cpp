#include "game/world/Spawner.h"

#include "engine/scene/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/core/Wiring.h"
#include "game/world/ResourceManager.h"

namespace game {

namespace {
// Frame times summed in floats fall a hair short of whole intervals; without the slack
// a spawn due at 2 s would often wait one more frame.
constexpr float TIME_SLACK = 1e-4f;
}  // namespace

void Spawner::Set(int weapon, float sec) {
  if (!gameMaster) {  // the first set-up wires the slot
    resourceMaster = &Require<ResourceManager>();
    gameMaster = &Require<GameManager>();
    stageMaster = &Require<StageManager>();
  }
  c = weapon;
  t = sec * 0.5f;
  timer = sec;
}

void Spawner::Update() {
  if (!gameMaster) return;
  t += scene().time.deltaTime;
  if (t + TIME_SLACK >= timer) {
    t = 0;
    Spawn();
  }
}

void Spawner::OnSleep() { t = 0; }

void Spawner::Spawn() {
  engine::Random& random = scene().random;
  const float r = random.value();
  const float x = r > 0.5f ? random.Range(LEFT_MIN_X, LEFT_MAX_X) : random.Range(RIGHT_MIN_X, RIGHT_MAX_X);
  // Only the slot's height and distance count: the side was just drawn.
  const glm::vec3 slot = transform().position();
  const glm::vec3 position{x, slot.y, slot.z};
  stageMaster->ObjectPool(position, temp);
  resourceMaster->SpawnEnemy(c, position, glm::quat(1, 0, 0, 0));
}

}  // namespace game
