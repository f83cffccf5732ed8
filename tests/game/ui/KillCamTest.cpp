#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/SettingsStore.h"
#include "engine/render/DrawHistory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/KillCam.h"
#include "game/ui/UIOptions.h"
#include "tests/game/actors/ActorFixture.h"

namespace actors_test {
namespace {

constexpr float FRAME = 1.0f / 30;

// What the game's own state is, for comparing before, during and after the replay.
struct Snapshot {
  float score;
  int64_t points, coins;
  glm::vec3 runner, robot;
  bool ended, result, reward;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class KillCamTest : public Actors {
protected:
  void SetUp() override {
    Actors::SetUp();
    cam = scene().FindComponent<game::KillCam>(true);
    ASSERT_NE(cam, nullptr);
    cam->watched = true;  // as in a window
    history = &scene().System<engine::DrawHistory>();
  }

  // Three seconds of play, then a robot comes and its shot flies into the character.
  void PlayToHit(bool replayOn, bool reviveReady) {
    cam->SetOn(replayOn);
    if (reviveReady) game->LoadAds();
    Play();
    RunFor(3.0f);
    robot = Robot(2, {4, 0, 40});
    Shot(1, Runner() + glm::vec3(0, 1, 24), robot);
    for (int i = 0; i < 90 && !ply->isDeath; ++i) Frame();
    ASSERT_TRUE(ply->isDeath);
  }

  Snapshot Now() const {
    return {gm->score(),
            gm->scorePlayer(),
            gm->coin(),
            rm->player->transform.position(),
            robot->transform().position(),
            gm->isGameEnded(),
            ui->resultScreen->switchedOn(),
            ui->rewardAds->switchedOn()};
  }

  // Frames until the replay has ended; how many it took.
  int PlayOut(int limit = 400) {
    int frames = 0;
    while (cam->isPlaying() && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }

  game::KillCam* cam = nullptr;
  engine::DrawHistory* history = nullptr;
  game::Enemy* robot = nullptr;
};

TEST_F(KillCamTest, AHitPlaysTheLastSecondsAgainAtHalfSpeedWithTheShotAndItsRobotRinged) {
  PlayToHit(true, false);
  ASSERT_TRUE(cam->isPlaying());
  const Snapshot atHit = Now();
  Frame();
  ASSERT_EQ(history->shown, &cam->shown()) << "the window draws the replay, not the live world";
  EXPECT_TRUE(scene().time.held);
  const size_t kept = history->size();
  const double hit = history->at(kept - 1).time;
  const double first = cam->shown().time;
  EXPECT_NEAR(first, hit - game::KillCam::SECONDS, FRAME) << "the last three seconds";

  bool shotRinged = false, shooterRinged = false;
  size_t lastIndex = cam->shownIndex();
  int frames = 1;
  while (cam->isPlaying()) {
    const engine::DrawList& picture = history->at(cam->shownIndex());
    // The kept picture as it was, and a ring for each marked thing on top.
    EXPECT_EQ(cam->shown().items.size(),
              picture.items.size() + (cam->shotMarked() ? 1 : 0) + (cam->shooterMarked() ? 1 : 0));
    EXPECT_EQ(cam->shown().time, picture.time);
    EXPECT_GE(cam->shownIndex(), lastIndex) << "in order";
    lastIndex = cam->shownIndex();
    // Half speed: each real frame moves the replay on by half a frame of game time.
    EXPECT_NEAR(cam->shown().time, std::min(hit, first + frames * FRAME * game::KillCam::SPEED), FRAME * 1.01);
    shotRinged |= cam->shotMarked();
    shooterRinged |= cam->shooterMarked();
    EXPECT_EQ(Now(), atHit) << "the game stands still, frame " << frames;
    Frame();
    ++frames;
  }
  EXPECT_TRUE(shotRinged);
  EXPECT_TRUE(shooterRinged);
  const float expected = (game::KillCam::SECONDS / game::KillCam::SPEED + game::KillCam::HOLD) * 30;
  EXPECT_NEAR(frames, expected, 3);
  EXPECT_EQ(history->shown, nullptr);

  RunFor(1.5f);
  EXPECT_TRUE(ui->resultScreen->switchedOn()) << "then the result screen, as without it";
  EXPECT_EQ(Events(engine::ProgressionStatus::Fail), 1);
}

// Both ways a hit goes on, the replay only puts it off: the same state, the same frames
// after it, the same screen.
TEST_F(KillCamTest, TheGameGoesOnAfterItExactlyAsWithoutIt) {
  for (const bool reviveReady : {false, true}) {
    SCOPED_TRACE(reviveReady ? "revive offered" : "no revive");
    Snapshot withReplay{}, without{};
    for (const bool on : {false, true}) {
      SetUp();  // a fresh game each time, the same seed
      PlayToHit(on, reviveReady);
      if (on) {
        EXPECT_FALSE(ui->rewardAds->switchedOn()) << "the offer waits behind the replay";
        EXPECT_GT(PlayOut(), 100);
      }
      for (int i = 0; i < 45; ++i) Frame();  // past the wait for the result screen
      (on ? withReplay : without) = Now();
    }
    EXPECT_EQ(withReplay, without);
    EXPECT_EQ(withReplay.reward, reviveReady);
    EXPECT_EQ(withReplay.result, !reviveReady);
  }
}

TEST_F(KillCamTest, TheSkipButtonOrAnyKeyEndsItAtOnce) {
  enum class Press { SkipButton, BackKey, PauseKey };
  for (const Press press : {Press::SkipButton, Press::BackKey, Press::PauseKey}) {
    SCOPED_TRACE(static_cast<int>(press));
    SetUp();
    PlayToHit(true, false);
    Frames(20);
    ASSERT_TRUE(cam->isPlaying());
    if (press == Press::SkipButton)
      cam->skip->onClick.Invoke();
    else if (press == Press::BackKey)
      game->script.Back(game->frame() + 1);
    else
      game->script.CommandDown(game->frame() + 1, engine::Input::Command::Pause);
    Frame();
    EXPECT_FALSE(cam->isPlaying());
    EXPECT_EQ(history->shown, nullptr);
    EXPECT_FALSE(scene().time.held);
    RunFor(1.5f);
    EXPECT_TRUE(ui->resultScreen->switchedOn());
  }
}

// The banner strip along the bottom edge is drawn above the replay: the SKIP button stands
// clear of it, so every part of the button takes a tap.
TEST_F(KillCamTest, TheBannerCoversNoPartOfTheSkipButton) {
  PlayToHit(true, false);
  Frames(20);
  ASSERT_TRUE(cam->isPlaying());
  const auto* ads = scene().FindComponent<game::HouseAdView>(true);
  ASSERT_NE(ads, nullptr);
  const engine::Rect banner = ads->banner->Find<engine::UiRect>()->screenRect();
  const engine::Rect skip = cam->skip->Find<engine::UiRect>()->screenRect();
  EXPECT_GE(skip.min.y, banner.max.y) << "the banner reaches " << banner.max.y << ", SKIP starts at " << skip.min.y;
}

// Off, a hit goes straight on and nothing is kept; the switch on the options screen
// turns it on and the settings store keeps the choice. Where nobody watches, it never plays.
TEST_F(KillCamTest, TheOptionTurnsItOffAndIsStored) {
  for (const bool watched : {false, true}) {
    SetUp();
    cam->watched = watched;
    PlayToHit(!watched, false);
    EXPECT_FALSE(cam->isPlaying());
    EXPECT_FALSE(scene().time.held);
    EXPECT_EQ(history->size(), 0u);
  }

  game::UIOptions::Open(scene());
  auto* options = ui->optionsScreen->Find<game::UIOptions>();
  ASSERT_NE(options->showHit.button, nullptr);
  options->showHit.button->onClick.Invoke();
  Frame();
  EXPECT_TRUE(cam->on());
  EXPECT_EQ(options->showHit.caption->text, "ON");
  EXPECT_EQ(scene().settings().GetInt(game::SettingsKeys::SHOW_HOW_I_WAS_HIT, 0), 1);
  options->showHit.button->onClick.Invoke();
  EXPECT_EQ(scene().settings().GetInt(game::SettingsKeys::SHOW_HOW_I_WAS_HIT, 1), 0);
}

}  // namespace
}  // namespace actors_test
