/*
 * Checks that the answer to the consent question governs ads and analytics, and that it lasts from
 * one launch to the next. A launch builds a new game on the test's settings file, so what one run
 * stores the next one reads. Answers are given as scripted taps on the real widgets; the effect is
 * read from the house ad network's load count and last request and from the analytics outbox.
 */
#include <gtest/gtest.h>

#include "engine/sdk/HouseAdNetwork.h"
#include "engine/sdk/OutboxAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/core/Progression.h"
#include "game/services/AdsManager.h"
#include "game/services/Consent.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIManager.h"
#include "tests/game/support/BootedGame.h"

namespace {

using testing_support::BootedGame;
using testing_support::TempSettings;

// A fresh install asks its question, with the real analytics sink on an in-memory outbox.
class ConsentTest : public ::testing::Test {
protected:
  // The sharing flag comes from the stored answer, so a relaunch starts the sink as the player
  // left it. The service takes ownership of the sink, and `analytics` only borrows it. On a
  // relaunch the new game is built before the assignment destroys the old one.
  void Launch() {
    game = std::make_unique<BootedGame>(settings.path(), 1, /*askConsent=*/true);
    auto outbox = std::make_unique<engine::AnalyticsOutbox>(game->scene.log, ":memory:");
    const bool sharing = game::Consent::Load(game->scene.settings()).shareAnalytics;
    auto sink = std::make_unique<engine::OutboxAnalytics>(game->scene.log, std::move(outbox), "", sharing);
    analytics = sink.get();
    game->scene.System<engine::AnalyticsService>().SetSink(std::move(sink));
    game->house->config().fillRate = 1;
    ASSERT_TRUE(game->Boot());
    game->Frame();
  }
  game::UIConsent& consent() { return *game->handles.consent; }
  // The press is scripted for the next frame and the release for the one after, so two frames must
  // run: from frame 10, down at 11 and up at 12.
  void Tap(engine::Component& widget) {
    const glm::vec2 at = widget.Find<engine::UiRect>()->screenRect().center();
    game->script.PointerDown(game->frame() + 1, at);
    game->script.PointerUp(game->frame() + 2, at);
    game->Frames(2);
  }

  // Declared before `game`, so it is destroyed after it and the folder outlives the store that
  // uses it.
  TempSettings settings;
  std::unique_ptr<BootedGame> game;
  engine::OutboxAnalytics* analytics = nullptr;
};

TEST_F(ConsentTest, TheFirstLaunchAsksBeforeAnyAdAndTheAnswerIsKeptAndObeyed) {
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "agreed" : "declined");
    // Without this the second round would find the first round's answer and never ask.
    std::filesystem::remove(settings.path());
    Launch();
    ASSERT_TRUE(consent().isOpen());
    EXPECT_FALSE(consent().personalisedAds->isOn()) << "both switches start off";
    EXPECT_FALSE(consent().shareAnalytics->isOn());
    game->Frames(30);
    EXPECT_EQ(game->house->loadCount(), 0) << "no ad is requested before the answer";
    if (agree) {
      Tap(*consent().personalisedAds);
      Tap(*consent().shareAnalytics);
    }
    Tap(*consent().confirm);
    EXPECT_FALSE(consent().isOpen());
    game->Frame();
    EXPECT_EQ(game->house->loadCount(), 3) << "the three ads are requested";
    EXPECT_EQ(game->house->lastRequestNonPersonalised(), !agree);
    game::SendProgression(engine::ProgressionStatus::Start, 1);
    EXPECT_EQ(analytics->outbox().PendingCount(), agree ? 1u : 0u) << "without consent analytics stays local";

    // The next launch does not ask again and keeps to the answer.
    Launch();
    EXPECT_FALSE(consent().isOpen());
    // The relaunched game has a network of its own, so the count starts again from zero.
    EXPECT_EQ(game->house->loadCount(), 3);
    EXPECT_EQ(game->house->lastRequestNonPersonalised(), !agree);
    EXPECT_EQ(analytics->sharing(), agree);
  }
}

TEST_F(ConsentTest, TheMainMenuReopensTheQuestionWithTheAnswersKept) {
  Launch();
  Tap(*consent().shareAnalytics);
  Tap(*consent().confirm);
  engine::SceneObject* privacy = nullptr;
  for (size_t i = 0; i < game->handles.uiMaster->mainMenu->childCount(); ++i)
    if (game->handles.uiMaster->mainMenu->Child(i)->name == "Privacy")
      privacy = game->handles.uiMaster->mainMenu->Child(i);
  ASSERT_NE(privacy, nullptr);
  Tap(*privacy->Find<engine::UiRect>());
  ASSERT_TRUE(consent().isOpen());
  EXPECT_TRUE(consent().shareAnalytics->isOn());
  EXPECT_FALSE(consent().personalisedAds->isOn());
  // The switch came back on, so this tap turns it off.
  Tap(*consent().shareAnalytics);
  Tap(*consent().confirm);
  EXPECT_FALSE(analytics->sharing()) << "a change applies at once";
  EXPECT_FALSE(game::Consent::Load(game->scene.settings()).shareAnalytics);
}

}  // namespace
