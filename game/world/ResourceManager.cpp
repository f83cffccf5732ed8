/*
 * Loads the floor tiles, enemies, bullets, bosses and player one copy per physics step, then
 * serves them from queues. PreLoad runs the loaders in sequence and looks up the player's marker
 * children last; until it has finished, spawns find no pool and return nullptr or log an error.
 * The Spawn methods for enemies and bullets all go through Hand, which rotates the queue, while
 * bosses are single objects switched on and off. Other code reaches this object as the arena
 * through the scene's ArenaSlot.
 */
#include "game/world/ResourceManager.h"

#include <algorithm>

#include "game/actors/Bullet.h"
#include "game/actors/Enemy.h"
#include "game/actors/IPooledObject.h"
#include "game/actors/Player.h"
#include "game/core/StageManager.h"
#include "game/core/Wiring.h"
#include "game/world/Spawner.h"

namespace game {

using engine::SceneObject;

namespace {
// Must not exceed the size of the environment array, which PreLoad indexes with it.
constexpr int ENVIRONMENT_TILES = 6;
// Odd tile positions (1st, 3rd, 5th) use the first floor look, even ones the second.
constexpr const char* ENVIRONMENT_PATH = "Prefabs/Environments";
constexpr const char* ENVIRONMENT2_PATH = "Prefabs/Environments2";
// The order is the boss type that SpawnBoss takes, and there must be a path for each entry of the
// boss array, since PreLoad walks both with one index.
constexpr const char* BOSS_PATHS[] = {"Prefabs/Enemy/Boss", "Prefabs/Enemy/Boss_1", "Prefabs/Enemy/Boss_2"};
constexpr glm::vec3 BOSS_DUST_SCALE{4, 6, 4};
// Chance threshold of an immediate robot when a slot starts: a draw above it spawns.
constexpr float IMMEDIATE_THRESHOLD_EARLY = 0.5f;
constexpr float IMMEDIATE_THRESHOLD_LATE = 0.3f;
constexpr int LATE_FROM_STAGE = 6;
}  // namespace

void ResourceManager::OnFirstWake() { scene().System<ArenaSlot>().arena = this; }

// The slot is cleared only while it still points here, so an instance that registered later keeps
// its place.
void ResourceManager::OnDestroy() {
  ArenaSlot* slot = scene().FindSystem<ArenaSlot>();
  if (slot && slot->arena == this) slot->arena = nullptr;
}

// Repeats the paths that PreLoad and its helpers put together, so a template added there has to be
// added here too.
std::vector<std::string> ResourceManager::PooledTemplates() {
  std::vector<std::string> paths = {ENVIRONMENT_PATH, ENVIRONMENT2_PATH, std::string(BULLET_PATH) + "Boss_Bullet"};
  for (int k = 1; k <= MAX_ENEMY_WEAPON; ++k) {
    paths.push_back(std::string(ENEMY_PATH) + "Enemy" + std::to_string(k));
    paths.push_back(std::string(BULLET_PATH) + "Bullet" + std::to_string(k));
  }
  paths.insert(paths.end(), std::begin(BOSS_PATHS), std::end(BOSS_PATHS));
  paths.push_back(std::string(PLAYER_PATH) + "Player");
  return paths;
}

engine::Task ResourceManager::Init() {
  // Clearing first keeps a repeated call from listing each key twice.
  enemyPool.clear();
  bulletPool.clear();
  co_await engine::NextPhysicsStep();
  for (int k = 1; k <= MAX_ENEMY_WEAPON; ++k) {
    enemyPool.push_back({k, ENEMY_COPIES});
    bulletPool.push_back({k, BULLET_COPIES});
  }
}

engine::Task ResourceManager::Load(std::string path, std::function<void(SceneObject*)> act) {
  engine::Resources& resources = scene().resources;
  SceneObject* copy = resources.BuildObject(resources.Find(path), nullptr);
  if (!copy) scene().log.Error("ResourceManager: cannot load '" + path + "'");
  // A weak handle across the wait: a template may remove its own copy.
  const engine::Ref<SceneObject> handle = copy ? copy->ref() : engine::Ref<SceneObject>();
  // The wait follows a failed build as well. Loading is spread out this way: 7 enemy keys with 6
  // copies each take 42 steps.
  co_await engine::NextPhysicsStep();
  if (SceneObject* loaded = handle.get(); loaded && act) act(loaded);
}

// The queue belongs to the caller and must outlive this task; the callers keep it in their own
// coroutine frame or in a member. A copy that fails to load is left out, so the ring gets shorter
// but never holds a null.
engine::Task ResourceManager::LoadCopies(std::string path, int count, SceneObject* parent, Queue* queue) {
  for (int n = 0; n < count; ++n) {
    co_await Load(path, [parent, queue](SceneObject* copy) {
      copy->SetParent(parent, true);
      copy->SetSwitchedOn(false);
      queue->push_back(copy);
    });
  }
}

void ResourceManager::FilePool(std::map<int, Queue>& dict, int key, Queue queue, const char* what) {
  // An empty queue is left out, so a spawn of its key reports the missing key instead
  // of reading an empty ring.
  if (queue.empty()) {
    scene().log.Error(std::string("ResourceManager: no ") + what + " loaded for key " + std::to_string(key));
    return;
  }
  // A key that is filed again replaces its old ring.
  dict.insert_or_assign(key, std::move(queue));
}

// Loads every planned kind, whatever the argument.
engine::Task ResourceManager::LoadEnemy(int /*type*/) {
  // By index with a copy of each record: the plan is a member and the loop waits.
  for (size_t k = 0; k < enemyPool.size(); ++k) {
    const EnemyStruct plan = enemyPool[k];
    Queue queue;
    co_await LoadCopies(std::string(ENEMY_PATH) + "Enemy" + std::to_string(plan.tag), plan.size, enemyParent, &queue);
    FilePool(enemyDict, plan.tag, std::move(queue), "enemies");
  }
}

engine::Task ResourceManager::LoadBullet() {
  for (size_t k = 0; k < bulletPool.size(); ++k) {
    const BulletStruct plan = bulletPool[k];
    Queue queue;
    co_await LoadCopies(std::string(BULLET_PATH) + "Bullet" + std::to_string(plan.tag), plan.size, bulletParent,
                        &queue);
    FilePool(bulletDict, plan.tag, std::move(queue), "bullets");
  }
}

engine::Task ResourceManager::LoadBossBullet() {
  // There is one kind of boss bullet, so its copies go straight into the member queue without a
  // key.
  co_await LoadCopies(std::string(BULLET_PATH) + "Boss_Bullet", BOSS_BULLET_COPIES, bulletParent, &bossBulletQueue);
}

engine::Task ResourceManager::LoadBoss(std::string path, size_t index) {
  co_await Load(std::move(path), [this, index](SceneObject* copy) {
    boss[index] = copy;
    copy->SetParent(enemyParent, true);
    copy->SetSwitchedOn(false);
  });
}

engine::Task ResourceManager::PreLoad() {
  stageMaster = &Require<StageManager>();
  co_await Init();
  for (int i = 1; i <= ENVIRONMENT_TILES; ++i) {
    const size_t index = static_cast<size_t>(i - 1);
    SceneObject* loaded = nullptr;
    // Capturing the local by reference works because this coroutine's frame stays alive while it
    // awaits the load.
    co_await Load(i % 2 == 1 ? ENVIRONMENT_PATH : ENVIRONMENT2_PATH, [&loaded](SceneObject* tile) { loaded = tile; });
    // A tile that fails to load leaves its entry null, and the others keep their places.
    if (!loaded) continue;
    environment[index] = loaded;
    // Tiles line up along z from the origin: index 0 at 0, index 1 at 70, index 5 at 350.
    loaded->transform.SetPosition({0, 0, static_cast<float>(index) * TILE_LENGTH});
    loaded->SetParent(backgroundParent, true);
  }
  co_await LoadEnemy(0);
  co_await LoadBossBullet();
  co_await LoadBullet();
  for (size_t b = 0; b < boss.size(); ++b) co_await LoadBoss(BOSS_PATHS[b], b);

  co_await Load(std::string(PLAYER_PATH) + "Player", [this](SceneObject* copy) {
    player = copy;
    copy->SetParent(playerParent, true);
    ply = copy->Find<Player>();
    bulletTarget = copy->Child(CHILD_BULLET_TARGET);
    environmentSpawn = copy->Child(CHILD_ENVIRONMENT_SPAWN);
  });
  co_await engine::NextPhysicsStep();
  // Without a player the spawner and boss markers stay null, which StartSpawner and SpawnBoss
  // check for before they use them.
  if (player) {
    for (size_t k = 0; k < spwn.size(); ++k) {
      spwn[k] = player->Child(CHILD_FIRST_SPAWNER + k);
      spwnProp[k] = spwn[k] ? spwn[k]->Find<Spawner>() : nullptr;
    }
  }
  co_await engine::NextPhysicsStep();
  if (player) bossSpawn = player->Child(CHILD_BOSS_SPAWN);
  DespawnShots();
  DespawnEnemy();
}

// Needs a queue that is not empty. With a ring of A, B, C the first call returns A and leaves B,
// C, A; the fourth returns A again, even if it is still in play.
SceneObject* ResourceManager::Hand(Queue& queue, glm::vec3 pos, glm::quat rot, SceneObject* source) {
  SceneObject* object = queue.front();
  // Front to back in place: a ring that never grows, and no allocation per spawn, which
  // popping and pushing a deque would make at every block boundary.
  std::rotate(queue.begin(), queue.begin() + 1, queue.end());
  // Placed before it is switched on, so that hooks run by the activation already see the new
  // position.
  object->transform.SetPosition(pos);
  object->transform.SetRotation(rot);
  object->SetSwitchedOn(true);
  if (auto* pooled = object->Find<IPooledObject>()) pooled->OnObjectSpawn();
  if (source) {
    // Set after OnObjectSpawn, so a re-initialisation there cannot wipe the new shooter.
    if (auto* bullet = object->Find<Bullet>()) bullet->SetSource(source);
  }
  return object;
}

SceneObject* ResourceManager::SpawnBullet(int type, glm::vec3 pos, glm::quat rot, SceneObject* source) {
  auto it = bulletDict.find(type);
  if (it == bulletDict.end()) {
    scene().log.Debug("BULLET: KEY NOT FOUND - " + std::to_string(type));
    return nullptr;
  }
  return Hand(it->second, pos, rot, source);
}

SceneObject* ResourceManager::SpawnBossBullet(glm::vec3 pos, glm::quat rot, SceneObject* source) {
  // Only bosses ask, and they exist only after the preload; an early call gets nothing.
  if (bossBulletQueue.empty()) {
    scene().log.Debug("BOSS BULLET: POOL EMPTY");
    return nullptr;
  }
  return Hand(bossBulletQueue, pos, rot, source);
}

SceneObject* ResourceManager::SpawnEnemy(int weapon, glm::vec3 pos, glm::quat rot) {
  auto it = enemyDict.find(weapon);
  if (it == enemyDict.end()) {
    scene().log.Debug("ENEMY: KEY NOT FOUND - " + std::to_string(weapon));
    return nullptr;
  }
  return Hand(it->second, pos, rot, nullptr);
}

// By index: the queue keeps its order and size whatever the deactivation hooks spawn.
void ResourceManager::DeactivateAll(Queue& queue) {
  for (size_t n = 0; n < queue.size(); ++n) queue[n]->SetSwitchedOn(false);
}

void ResourceManager::DespawnBullet() {
  for (auto& [key, queue] : bulletDict) DeactivateAll(queue);
}

void ResourceManager::DespawnEnemy() {
  for (auto& [key, queue] : enemyDict) DeactivateAll(queue);
}

void ResourceManager::DespawnBossBullet() { DeactivateAll(bossBulletQueue); }

void ResourceManager::DespawnShots() {
  DespawnBullet();
  DespawnBossBullet();
}

void ResourceManager::ResetPlayer() {
  if (ply) ply->ResetPlayer();
}

void ResourceManager::StartSpawner(int position, int weapon, float sec) {
  // Positions count from 1: position 1 is index 0, and 0 or 7 is refused with an error line.
  const int k = position - 1;
  if (k < 0 || k >= MAX_ENEMY_SPAWNER || !spwn[k] || !spwnProp[k]) {
    scene().log.Error("ResourceManager: no spawner slot " + std::to_string(position));
    return;
  }
  spwn[k]->SetSwitchedOn(true);
  // Has to come before the Spawn below: it fetches the managers on its first call and stores the
  // enemy kind that Spawn asks for.
  spwnProp[k]->Set(weapon, sec);
  // At stageCount 5 a draw must exceed 0.5, at 6 only 0.3, so later stages get an immediate robot
  // more often.
  const float threshold =
      stageMaster->stageCount < LATE_FROM_STAGE ? IMMEDIATE_THRESHOLD_EARLY : IMMEDIATE_THRESHOLD_LATE;
  if (scene().random.value() > threshold) spwnProp[k]->Spawn();
}

// Switching a slot off also clears its elapsed time through Spawner::OnSleep.
void ResourceManager::DeactivateSpawner() {
  for (SceneObject* slot : spwn)
    if (slot && slot->switchedOn()) slot->SetSwitchedOn(false);
}

void ResourceManager::SpawnBoss(int type) {
  if (type < 0 || type >= static_cast<int>(boss.size()) || !boss[type] || !bossSpawn) {
    scene().log.Error("ResourceManager: no boss " + std::to_string(type) + " to spawn");
    return;
  }
  SceneObject* chosen = boss[type];
  stageMaster->ObjectPool(bossSpawn->transform.position(), BOSS_DUST_SCALE);
  // Reset while still at its old place, before it is moved and switched on.
  if (Enemy* enemy = chosen->Find<Enemy>()) enemy->ResetBoss();
  chosen->transform.SetPosition(bossSpawn->transform.position());
  chosen->SetSwitchedOn(true);
}

void ResourceManager::DespawnBoss() {
  for (SceneObject* b : boss)
    if (b && b->switchedOn()) b->SetSwitchedOn(false);
}

// The reference is valid even before the player is loaded: callers then get noCharacter_ and need
// no null check.
Character& ResourceManager::PlayerCharacter() {
  if (ply) return *ply;
  return noCharacter_;
}

// The boss is the one robot a revive leaves in play: whatever it lost while the game was
// over comes back with the character.
void ResourceManager::ResetForRevive() {
  if (ply) ply->ResetForRevive();
  for (SceneObject* b : boss)
    if (b && b->switchedOn())
      if (Enemy* enemy = b->Find<Enemy>()) enemy->ResetForRevive();
}

}  // namespace game
