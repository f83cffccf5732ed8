#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/SingletonComponent.h"
#include "engine/time/Task.h"
#include "game/actors/Arena.h"
#include "game/core/Character.h"
#include "game/core/PlayField.h"

namespace game {

class Player;
class Spawner;
class StageManager;

// How many instances the loader makes for one pool key.
struct EnemyStruct {
  int32_t tag = 0;
  int32_t size = 0;
};
struct BulletStruct {
  int32_t tag = 0;
  int32_t size = 0;
};

// Builds the play world once while the loading screen shows, then hands out pooled
// instances. Every pool is a fixed ring served in strict rotation: a spawn takes the
// front object and puts it straight back at the end, so when more are needed at once
// than a key holds, the least recently spawned one is taken over. Nothing is created
// or destroyed during play.
class ResourceManager : public engine::SingletonComponent<ResourceManager>, public PlayField, public Arena {
public:
  static constexpr int MAX_ENEMY_WEAPON = 7;   // pool keys 1..7 for enemies and for bullets
  static constexpr int MAX_ENEMY_SPAWNER = 6;  // spawner slots
  static constexpr const char* BULLET_PATH = "Prefabs/Bullet/";
  static constexpr const char* ENEMY_PATH = "Prefabs/Enemy/";
  static constexpr const char* PLAYER_PATH = "Prefabs/Player/";
  static constexpr int ENEMY_COPIES = 6;   // per weapon key
  static constexpr int BULLET_COPIES = 7;  // per weapon key
  static constexpr int BOSS_BULLET_COPIES = 3;
  static constexpr float TILE_LENGTH = 70;  // units along z between floor tiles

  // Player children addressed by index (the player template's binding layout).
  static constexpr size_t CHILD_BULLET_TARGET = 1;
  static constexpr size_t CHILD_ENVIRONMENT_SPAWN = 2;
  static constexpr size_t CHILD_FIRST_SPAWNER = 4;  // slots 1..6 are children 4..9
  static constexpr size_t CHILD_BOSS_SPAWN = 11;

  // Set by the scene builder.
  engine::SceneObject* bulletParent = nullptr;
  engine::SceneObject* enemyParent = nullptr;
  engine::SceneObject* playerParent = nullptr;
  engine::SceneObject* backgroundParent = nullptr;
  std::array<engine::Material, 4> characterMat{};  // the character's looks by combo step; set by the scene

  engine::SceneObject* player = nullptr;
  engine::SceneObject* environmentSpawn = nullptr;
  engine::SceneObject* bossSpawn = nullptr;
  std::array<engine::SceneObject*, 6> environment{};
  std::array<engine::SceneObject*, 3> boss{};
  std::array<engine::SceneObject*, MAX_ENEMY_SPAWNER> spwn{};
  std::array<Spawner*, MAX_ENEMY_SPAWNER> spwnProp{};
  engine::SceneObject* bulletTarget = nullptr;
  Player* ply = nullptr;
  std::vector<EnemyStruct> enemyPool;
  std::vector<BulletStruct> bulletPool;
  std::map<int, std::deque<engine::SceneObject*>> bulletDict;
  std::map<int, std::deque<engine::SceneObject*>> enemyDict;
  std::deque<engine::SceneObject*> bossBulletQueue;

  void OnFirstWake() override;
  void OnDestroy() override;

  Player* Runner() override { return ply; }
  engine::SceneObject* BulletTarget() override { return bulletTarget; }
  std::span<const engine::Material> CharacterLooks() const override { return characterMat; }

  engine::Task PreLoad();
  // Every template the preload fills a pool or a slot from: the scene's build checks them.
  static std::vector<std::string> PooledTemplates();
  engine::Task Init();
  // Builds the template at `path` with no parent, waits one physics step, then
  // hands the copy to `act`. A path that does not resolve is an error line and no call.
  engine::Task Load(std::string path, std::function<void(engine::SceneObject*)> act);
  engine::Task LoadEnemy(int type);
  engine::Task LoadBullet();
  engine::Task LoadBossBullet();

  // Hand-outs: placed, rotated, activated, re-initialised; nullptr for a key without a
  // pool. A non-null source becomes the bullet's shooter.
  engine::SceneObject* SpawnBullet(int type, glm::vec3 pos, glm::quat rot,
                                   engine::SceneObject* source = nullptr) override;
  engine::SceneObject* SpawnBossBullet(glm::vec3 pos, glm::quat rot, engine::SceneObject* source = nullptr) override;
  engine::SceneObject* SpawnEnemy(int weapon, glm::vec3 pos, glm::quat rot);

  // Despawns only deactivate, keeping every queue's order.
  void DespawnBullet();
  void DespawnEnemy() override;
  void DespawnBossBullet();
  // Every shot in flight, the robots' and the bosses': what every "all bullets" means, so
  // no shot outlives the game, stage or life it was fired in.
  void DespawnShots() override;
  void ResetPlayer() override;

  void StartSpawner(int position, int weapon, float sec) override;
  void DeactivateSpawner() override;
  void SpawnBoss(int type) override;
  void DespawnBoss() override;

  engine::SceneObject* PlayerObject() override { return player; }
  Character& PlayerCharacter() override;
  void ResetForRevive() override;

private:
  NoCharacter noCharacter_;
  StageManager* stageMaster = nullptr;  // taken at the preload
  using Queue = std::deque<engine::SceneObject*>;
  // Loads `count` copies of `path`, each parked inactive under `parent` into `queue`.
  engine::Task LoadCopies(std::string path, int count, engine::SceneObject* parent, Queue* queue);
  engine::Task LoadBoss(std::string path, size_t index);
  void FilePool(std::map<int, Queue>& dict, int key, Queue queue, const char* what);
  static engine::SceneObject* Hand(Queue& queue, glm::vec3 pos, glm::quat rot, engine::SceneObject* source);
  static void DeactivateAll(Queue& queue);
};

}  // namespace game
