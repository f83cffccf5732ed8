/*
 * Turns the running game into named numbers and position digests for a state sample. Sample has
 * Bind find the three managers first and adds nothing until all are there, then walks the robot
 * and bullet pools with Actors.
 */
#include "app/GameStateProbe.h"

#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/world/ResourceManager.h"

namespace {

// Counts the active children of a pool parent and hashes their positions in pool order.
void Actors(const engine::SceneObject* parent, int64_t& count, engine::Digest& where) {
  // A missing pool leaves the count at 0 and the digest empty.
  if (!parent) return;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    const engine::SceneObject* child = parent->Child(i);
    if (!child->liveInTree()) continue;
    ++count;
    // The slot index is hashed with the position, so the same bullet in slot 2 instead of slot 1
    // changes the digest.
    const glm::vec3 p = child->transform.position();
    where.Add(static_cast<int64_t>(i));
    where.Add(p.x);
    where.Add(p.y);
    where.Add(p.z);
  }
}

}  // namespace

bool GameStateProbe::Bind() {
  // A manager already found is kept; one still null is looked up again at the next sample.
  if (!gameMaster) gameMaster = scene_.FindComponent<game::GameManager>(true);
  if (!stage_) stage_ = scene_.FindComponent<game::StageManager>(true);
  if (!resources_) resources_ = scene_.FindComponent<game::ResourceManager>(true);
  return gameMaster && stage_ && resources_;
}

void GameStateProbe::Sample(engine::StateSample& out) {
  if (!Bind()) return;
  out.AddNumber("stage", stage_->stageCount);
  out.AddNumber("score", gameMaster->score());
  out.AddNumber("points", gameMaster->scorePlayer());
  out.AddNumber("coins", gameMaster->coin());
  int64_t robots = 0, bullets = 0;
  engine::Digest robotsAt, bulletsAt, playerAt;
  Actors(resources_->enemyParent, robots, robotsAt);
  Actors(resources_->bulletParent, bullets, bulletsAt);
  out.AddNumber("robots", static_cast<double>(robots));
  out.AddNumber("bullets", static_cast<double>(bullets));
  out.AddDigest("robot-positions", robotsAt.value());
  out.AddDigest("bullet-positions", bulletsAt.value());
  if (resources_->player) {
    const glm::vec3 p = resources_->player->transform.position();
    playerAt.Add(p.x);
    playerAt.Add(p.z);
  }
  // Added even without a player, so the entry is there in every full sample.
  out.AddDigest("player-position", playerAt.value());
}
