#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/ui/UIMainMenu.h"
#include "tests/game/actors/ActorFixture.h"

namespace actors_test {
namespace {

using game::Bullet;
using game::Enemy;

// A whole game played through the screen as a person would: start, the tutorial tap,
// robots come and fire at the runner, the finger goes down to raise the shield and
// steers it at the nearest bullet, deflected bullets destroy robots, the boss falls and
// the next stage begins.
class PlayFlow : public Actors {
protected:
  void Tap(glm::vec2 at) {
    game->script.PointerDown(game->frame() + 1, at);
    game->script.PointerUp(game->frame() + 2, at);
    Frames(2);
  }
  // The nearest outbound bullet to the runner's chest, and how far it is.
  Bullet* Incoming(float* distance) {
    Bullet* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const glm::vec3 chest = rm->bulletTarget->transform.position();
    auto consider = [&](SceneObject* o) {
      auto* b = o->Find<Bullet>();
      if (!o->switchedOn() || !b->goDestroy) return;
      const float d = glm::distance(o->transform.position(), chest);
      if (d < best) best = d, nearest = b;
    };
    for (auto& [key, queue] : rm->bulletDict)
      for (SceneObject* o : queue) consider(o);
    for (SceneObject* o : rm->bossBulletQueue) consider(o);
    *distance = best;
    return nearest;
  }
  // One frame of the person's play: the finger goes down in the lower screen when a bullet
  // closes in, drags towards its bearing, and lifts when nothing threatens.
  void PlayFrame() {
    float distance = 0;
    Bullet* threat = Incoming(&distance);
    const int64_t next = game->frame() + 1;
    if (threat && distance < THREAT_DISTANCE) {
      glm::vec3 bearing = threat->transform().position() - Runner();
      const glm::vec2 stick = glm::normalize(glm::vec2(bearing.x, bearing.z));
      if (!holding_)
        game->script.PointerDown(next, FINGER);
      else
        game->script.PointerMove(next, FINGER + stick * DRAG_PIXELS);
      holding_ = true;
    } else if (holding_) {
      game->script.PointerUp(next, FINGER);
      holding_ = false;
    }
    Frame();
  }

  static constexpr float THREAT_DISTANCE = 14;  // units from the chest
  static constexpr glm::vec2 FINGER{270, 260};  // pixels: the joystick's area, low on the screen
  static constexpr float DRAG_PIXELS = 90;
  bool holding_ = false;
};

TEST_F(PlayFlow, StartFightDeflectKillAndWinTheFirstStage) {
  auto* menu = ui->mainMenu->Find<game::UIMainMenu>();
  Tap(menu->startButton->Find<engine::UiRect>()->screenRect().center());
  ASSERT_TRUE(ui->tutorialScreen->switchedOn()) << "the first game of a run opens with the tutorial";
  Tap({270, 480});
  ASSERT_TRUE(gm->isGameStarted());
  const int stage = game::StageManager::Instance()->stageCount;

  // Robots come and fire; an outbound bullet closes on the running character.
  float first = 0, later = 0;
  Bullet* shot = nullptr;
  for (int f = 0; f < 300 && !shot; ++f) {
    Frame();
    shot = Incoming(&first);
  }
  ASSERT_NE(shot, nullptr) << "no robot fired within 10 s";
  EXPECT_NE(shot->shooter.get(), nullptr);
  Frames(3);
  Incoming(&later);
  EXPECT_LT(later, first);

  // Play on: deflect, destroy robots, bring the boss down.
  int deflections = 0, kills = 0, framesHeld = 0;
  bool shieldSeen = false;
  int lastCombo = gm->combo();
  std::set<SceneObject*> wasDying;
  for (int f = 0; f < 40 * 30 && game::StageManager::Instance()->stageCount == stage; ++f) {
    PlayFrame();
    ASSERT_FALSE(ply->isDeath) << "hit at frame " << f;
    framesHeld += holding_ ? 1 : 0;
    shieldSeen = shieldSeen || ply->shield->switchedOn();
    if (gm->combo() > lastCombo) deflections += gm->combo() - lastCombo;
    lastCombo = gm->combo();
    for (auto& [key, queue] : rm->enemyDict)
      for (SceneObject* o : queue) {
        const bool dying = o->switchedOn() && o->Find<Enemy>()->isDeath;
        if (dying && !wasDying.count(o)) ++kills;
        if (dying)
          wasDying.insert(o);
        else
          wasDying.erase(o);
      }
  }
  EXPECT_TRUE(shieldSeen);
  EXPECT_GT(framesHeld, 0);
  EXPECT_GT(deflections, 0);
  EXPECT_GT(kills, 0) << "a deflected bullet destroyed a robot";
  EXPECT_EQ(game::StageManager::Instance()->stageCount, stage + 1) << "the boss fell and the next stage began";
  EXPECT_TRUE(gm->isGameStarted());
  EXPECT_GT(gm->scorePlayer(), 0);
}

}  // namespace
}  // namespace actors_test
