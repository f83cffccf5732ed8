#pragma once
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "engine/render/Material.h"
#include "engine/scene/Scene.h"

namespace engine {
class SceneObject;
}

namespace game {

class Player;

// What the actors ask of the world they play in: the character, the point outbound shots
// home on, the pools robots fire from, the character's looks. The world implements it,
// so an actor reaches the world without knowing how it is built.
class Arena {
public:
  // The character and its aim point; nullptr while the world is still loading them.
  virtual Player* Runner() = 0;
  virtual engine::SceneObject* BulletTarget() = 0;
  // nullptr for a key without a pool; a non-null source becomes the shot's shooter.
  virtual engine::SceneObject* SpawnBullet(int type, glm::vec3 pos, glm::quat rot,
                                           engine::SceneObject* source = nullptr) = 0;
  virtual engine::SceneObject* SpawnBossBullet(glm::vec3 pos, glm::quat rot, engine::SceneObject* source = nullptr) = 0;
  virtual void DespawnEnemy() = 0;
  virtual std::span<const engine::Material> CharacterLooks() const = 0;  // by combo step

protected:
  ~Arena() = default;
};

// Where the actors find the world: it puts itself here when it wakes. Empty in a scene
// built without a world (a look check of the templates), where no game is played.
class ArenaSlot : public engine::SceneSystem {
public:
  explicit ArenaSlot(engine::Scene& /*scene*/) {}
  Arena* arena = nullptr;
};

}  // namespace game
