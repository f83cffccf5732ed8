#include "tools/balance/GameTally.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace {

// The bullet templates are "Bullet<weapon key>" and "Boss_Bullet".
std::string CauseOf(const std::string& name) {
  static const char* const WEAPONS[] = {"RED", "YELLOW", "GREEN", "BLUE", "PURPLE", "ROCKET", "BOMB"};
  if (name == "Boss_Bullet") return "BOSS";
  if (name.size() == 7 && name.rfind("Bullet", 0) == 0) {
    const int key = name[6] - '0';
    if (key >= 1 && key <= 7) return WEAPONS[key - 1];
  }
  return "unknown";
}

}  // namespace

bool GameTally::Bind() {
  if (!gm_) gm_ = scene_.FindComponent<game::GameManager>(true);
  if (!stage_) stage_ = scene_.FindComponent<game::StageManager>(true);
  if (!resources_) resources_ = scene_.FindComponent<game::ResourceManager>(true);
  if (!ui_) ui_ = scene_.FindComponent<game::UIManager>(true);
  return gm_ && stage_ && resources_ && ui_ && resources_->ply && resources_->bulletParent;
}

void GameTally::WatchBullets() {
  lastBullets_.swap(bullets_);
  const engine::SceneObject* parent = resources_->bulletParent;
  const engine::SceneObject* target = resources_->bulletTarget ? resources_->bulletTarget : resources_->player;
  const glm::vec3 chest = target ? target->transform.position() : glm::vec3(0);
  bullets_.resize(parent->childCount());
  lastBullets_.resize(parent->childCount());
  if (bossBullet_.size() != parent->childCount()) {
    bossBullet_.resize(parent->childCount());
    for (size_t i = 0; i < parent->childCount(); ++i) bossBullet_[i] = CauseOf(parent->Child(i)->name) == "BOSS";
  }
  lastOnScreen_ = onScreen_;
  onScreen_ = 0;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    const engine::SceneObject* bullet = parent->Child(i);
    bullets_[i].active = bullet->liveInTree();
    bullets_[i].distance = bullets_[i].active ? glm::length(bullet->transform.position() - chest) : 0;
    // Coming in (nearer than a frame ago) and in the picture: what a player has to answer.
    if (bullets_[i].active && lastBullets_[i].active && bullets_[i].distance < lastBullets_[i].distance &&
        OnScreen(*bullet))
      ++onScreen_;
  }
}

bool GameTally::OnScreen(const engine::SceneObject& bullet) const {
  const engine::Camera* camera = gm_->cam ? gm_->cam->Find<engine::Camera>() : nullptr;
  if (!camera) return true;
  const glm::vec2 size = scene_.System<engine::Input>().screenSize;
  const glm::vec3 p = camera->WorldToScreenPoint(bullet.transform.position(), size);
  return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

bool GameTally::BossFired() const {
  for (size_t i = 0; i < bullets_.size(); ++i)
    if (bossBullet_[i] && bullets_[i].active && !lastBullets_[i].active) return true;
  return false;
}

bool GameTally::BossAlive() const {
  for (const engine::SceneObject* boss : resources_->boss) {
    if (!boss || !boss->liveInTree()) continue;
    const game::Enemy* enemy = boss->Find<game::Enemy>();
    if (enemy && !enemy->isDeath) return true;
  }
  return false;
}

void GameTally::Report(const char* kind, int stage) { softLocks_.push_back({kind, stage, frame_}); }

void GameTally::WatchForSoftLocks(int stage, bool running) {
  if (stage != frozenStage_ || gm_->scorePlayer() != frozenPoints_) {
    frozenStage_ = stage;
    frozenPoints_ = gm_->scorePlayer();
    frozenFrames_ = 0;
  } else if (running && ++frozenFrames_ == kFrozenFrames) {
    Report("frozen", stage);
  }
  if (!BossAlive() || BossFired()) {
    bossQuietFrames_ = 0;
  } else if (running && ++bossQuietFrames_ == kBossQuietFrames) {
    Report("silent boss", stage);
  }
}

std::string GameTally::Killer() const {
  // The bullet that struck leaves play in the step it lands: of those that were in flight
  // a frame ago and are gone now, the one that was nearest the chest. A big one (a bomb)
  // may strike from further off and linger a frame: then the nearest one still in reach.
  const engine::SceneObject* parent = resources_->bulletParent;
  int best = -1;
  for (size_t i = 0; i < bullets_.size(); ++i) {
    if (!lastBullets_[i].active || bullets_[i].active) continue;
    if (best < 0 || lastBullets_[i].distance < lastBullets_[static_cast<size_t>(best)].distance)
      best = static_cast<int>(i);
  }
  for (size_t i = 0; i < bullets_.size() && best < 0; ++i) {
    if (!bullets_[i].active || bullets_[i].distance > kStrikeReach) continue;
    if (best < 0 || bullets_[i].distance < bullets_[static_cast<size_t>(best)].distance) best = static_cast<int>(i);
  }
  return best < 0 ? "unknown" : CauseOf(parent->Child(static_cast<size_t>(best))->name);
}

void GameTally::AfterFrame() {
  if (!Bind()) return;
  WatchBullets();
  const int stage = stage_->stageCount;
  if (stage > highestStage_) highestStage_ = stage;
  if (++frame_ % kFramesPerMinute == 0) stageByMinute_.push_back(highestStage_);
  // Coins are credited once the result screen is left, so they belong to the game before.
  if (gm_->coin() > lastCoins_ && !games_.empty()) games_.back().coinsEarned += gm_->coin() - lastCoins_;
  lastCoins_ = gm_->coin();

  // A game runs from its start to its result screen; a stage won or a revive pauses it
  // for a moment (the game controller's started flag drops) but does not end it.
  // A result screen still up is the end of the last game, whatever the started flag says.
  const bool resultShown = ui_->resultScreen && ui_->resultScreen->liveInTree();
  if (!open_ && gm_->isGameStarted() && !resultShown) {
    open_ = true;
    Game game;
    game.startStage = game.endStage = stage;
    games_.push_back(game);
    stageFrames_ = 0;
    lastStage_ = stage;
    wasDead_ = false;
  }
  if (!open_) return;
  Game& game = games_.back();
  ++game.frames;
  ++stageFrames_;
  if (stage != lastStage_) {
    game.clears.push_back({lastStage_, static_cast<double>(stageFrames_) * kFrameSeconds});
    stageFrames_ = 0;
    lastStage_ = stage;
  }
  game.endStage = stage;
  game.points = gm_->scorePlayer();
  const bool dead = resources_->ply->isDeath;
  const bool running = gm_->isGameStarted() && !gm_->isGameEnded() && !gm_->isGamePaused() && !dead;
  if (running) {
    ++load_.frames[static_cast<size_t>(std::min(onScreen_, kLoads - 1))];
    auto& [frames, bullets] = load_.byStage[stage];
    ++frames;
    bullets += onScreen_;
  }
  if (dead && !wasDead_) {
    game.hits.push_back({stage, Killer()});
    ++load_.hits[static_cast<size_t>(std::min(lastOnScreen_, kLoads - 1))];
  }
  wasDead_ = dead;
  WatchForSoftLocks(stage, running);
  if (resultShown) {
    game.ended = true;
    open_ = false;
  }
}
