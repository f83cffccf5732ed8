#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/core/Outcomes.h"
#include "game/core/Phase.h"
#include "game/ui/AdsReward.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "tests/game/ui/UiFixture.h"

namespace game {
void PrintTo(Phase phase, std::ostream* out) { *out << PhaseName(phase); }
}  // namespace game

namespace {

using game::Phase;

// Every phase change the controller announces, in order.
class PhaseLog : public game::OutcomeReader {
public:
  void Read(std::span<const game::Outcome> outcomes) override {
    for (const game::Outcome& o : outcomes)
      if (o.kind == game::Outcome::Kind::PhaseChanged) seen.push_back(o.phase);
  }
  std::vector<Phase> seen;
};

class PlayFlowTest : public testing_support::UiTest {
public:
  void SetUp() override {
    UiTest::SetUp();
    game.scene.System<game::Outcomes>().AddReader(log);
    game.scene.log.SetDebugEnabled(true);
    game.scene.log.SetSink([this](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { game.scene.System<game::Outcomes>().RemoveReader(log); }

  game::UIResult& result() { return ScreenComponent<game::UIResult>(ui().resultScreen); }
  game::AdsReward& reward() { return ScreenComponent<game::AdsReward>(ui().rewardAds); }
  game::UIPause& pause() { return ScreenComponent<game::UIPause>(ui().pauseScreen); }
  // What the controller announced since the last look.
  std::vector<Phase> Announced() {
    game.Frame();
    std::vector<Phase> seen;
    seen.swap(log.seen);
    return seen;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  PhaseLog log;
  std::vector<std::string> lines;
};

// A whole session through the buttons and the game's own events: every intent once, each
// phase change announced once, in order.
TEST_F(PlayFlowTest, EveryIntentWalksThePhaseWhereTheButtonsLead) {
  game.LoadAds();
  using V = std::vector<Phase>;
  EXPECT_EQ(gm().phase(), Phase::Menu);

  menu().StartClick();  // the first game of the app shows the tutorial
  EXPECT_EQ(Announced(), V{Phase::Starting});
  ASSERT_TRUE(Shown(ui().tutorialScreen));
  game.script.PointerDown(game.frame() + 1, {100, 100});
  game.script.PointerUp(game.frame() + 2, {100, 100});
  game.Frames(2);
  EXPECT_EQ(Announced(), V{Phase::Playing}) << "a tap on the tutorial starts play";

  hud().PauseClick();
  EXPECT_EQ(Announced(), V{Phase::Paused});
  EXPECT_EQ(game.scene.time.timeScale, 0.0f);
  pause().ResumeClick();
  EXPECT_EQ(Announced(), V{Phase::Playing});

  ASSERT_TRUE(gm().StartBoss());
  EXPECT_EQ(Announced(), V{Phase::Boss});
  ASSERT_TRUE(gm().Die());
  EXPECT_EQ(Announced(), V{Phase::ReviveOffer});
  ASSERT_TRUE(Shown(ui().rewardAds));
  Tap(*reward().watchAds);
  RunSeconds(5.1f);
  Tap(*game.handles.adView->closeButton);
  EXPECT_EQ(Announced(), V{Phase::Boss}) << "the revive goes back to the boss fight";

  ASSERT_TRUE(gm().DefeatBoss());
  EXPECT_EQ(Announced(), V{Phase::Won});
  RunSeconds(1.3f);
  EXPECT_EQ(Announced(), V{Phase::Playing}) << "the next stage starts";
  EXPECT_EQ(stage().stageCount, 2);

  ASSERT_TRUE(gm().Die());  // the run's one revive is used up
  RunSeconds(1.3f);
  EXPECT_EQ(Announced(), (V{Phase::Lost, Phase::Result}));

  Tap(*result().retry);
  RunSeconds(1.0f);
  EXPECT_EQ(Announced(), (V{Phase::Retrying, Phase::Starting, Phase::Playing}));

  ASSERT_TRUE(gm().Die());  // a retry offers the revive again
  EXPECT_EQ(Announced(), V{Phase::ReviveOffer});
  Tap(*reward().skipAds);
  RunSeconds(0.2f);
  EXPECT_EQ(Announced(), (V{Phase::Lost, Phase::Result}));

  Tap(*result().backToMenu);
  RunSeconds(0.6f);
  EXPECT_EQ(Announced(), (V{Phase::LeavingToMenu, Phase::Menu}));
  EXPECT_TRUE(Shown(ui().mainMenu));

  menu().StartClick();  // the tutorial has been seen: straight into play
  EXPECT_EQ(Announced(), (V{Phase::Starting, Phase::Playing}));
  hud().PauseClick();
  pause().MainMenuClick();
  EXPECT_EQ(Announced(), (V{Phase::Paused, Phase::Menu}));
  EXPECT_TRUE(Shown(ui().mainMenu));
  EXPECT_EQ(game.scene.time.timeScale, 1.0f);
}

// A tap can arrive at any time: one the phase does not allow changes nothing, returns
// false and says so in a debug line.
TEST_F(PlayFlowTest, ALateOrStrayIntentIsRefusedAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void(PlayFlowTest&)> reach;
    std::function<bool(PlayFlowTest&)> intent;
    const char* line;
  } cases[] = {
      {"resume in the menu", [](PlayFlowTest&) {}, [](PlayFlowTest& t) { return t.gm().Resume(); },
       "Resume refused in phase Menu"},
      {"a revive in running play", [](PlayFlowTest& t) { t.StartPlay(); },
       [](PlayFlowTest& t) { return t.gm().Revive(); }, "Revive refused in phase Playing"},
      {"a second pause", [](PlayFlowTest& t) { t.StartPlay(), t.hud().PauseClick(); },
       [](PlayFlowTest& t) { return t.gm().Pause(); }, "Pause refused in phase Paused"},
      {"a boss win without a boss", [](PlayFlowTest& t) { t.StartPlay(); },
       [](PlayFlowTest& t) { return t.gm().DefeatBoss(); }, "DefeatBoss refused in phase Playing"},
      {"a second tap on the result",
       [](PlayFlowTest& t) {
         t.StartPlay();
         t.Lose();
         t.RunSeconds(1.3f);
         t.result().MainMenuClick();
       },
       [](PlayFlowTest& t) { return t.gm().Retry(); }, "Retry refused in phase LeavingToMenu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.reach(*this);
    const Phase before = gm().phase();
    const int64_t coins = gm().coin();
    Announced();
    lines.clear();
    EXPECT_FALSE(c.intent(*this));
    EXPECT_EQ(gm().phase(), before);
    EXPECT_EQ(gm().coin(), coins);
    EXPECT_TRUE(Announced().empty());
    EXPECT_TRUE(Logged(c.line)) << "the refusal is a debug line";
    gm().EndGame();
    RunSeconds(0.6f);
    for (engine::SceneObject* screen : {ui().inGame, ui().resultScreen, ui().pauseScreen}) screen->SetSwitchedOn(false);
    ui().mainMenu->SetSwitchedOn(true);
  }
}

}  // namespace

// The app sent to the background in the moment after a stage is won or lost pauses it, and
// the pause dialog's main menu leaves play: the end of that moment must not start the next
// stage under the menu, nor open the result over it.
TEST_F(PlayFlowTest, LeavingFromAPauseInTheMomentAfterAnEndStaysInTheMenu) {
  const struct {
    const char* name;
    std::function<void(PlayFlowTest&)> end;
  } cases[] = {
      {"a won stage", [](PlayFlowTest& t) { t.gm().StartBoss(), t.gm().DefeatBoss(); }},
      {"a lost game", [](PlayFlowTest& t) { t.Lose(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlay();
    c.end(*this);
    VisitTheBackground();
    ASSERT_EQ(gm().phase(), Phase::Paused);
    pause().MainMenuClick();
    RunSeconds(1.5f);
    EXPECT_EQ(gm().phase(), Phase::Menu);
    EXPECT_FALSE(gm().isGameStarted());
    EXPECT_EQ(stage().stageCount, 1) << "no stage was won";
    EXPECT_TRUE(Shown(ui().mainMenu));
    EXPECT_FALSE(Shown(ui().resultScreen));
    EXPECT_FALSE(Shown(ui().inGame));
    gm().EndGame();
    ui().mainMenu->SetSwitchedOn(true);
  }
}

// A stage won just before the app went to the background starts under the pause: the
// pause holds the new stage, its button is back, and resuming plays it.
TEST_F(PlayFlowTest, AStageWonUnderAPauseStartsHeldByIt) {
  StartPlay();
  gm().StartBoss();
  gm().DefeatBoss();
  VisitTheBackground();
  ASSERT_EQ(gm().phase(), Phase::Paused);
  EXPECT_FALSE(hud().pauseButton->object().switchedOn()) << "a won stage's moment cannot be paused by it";
  RunSeconds(1.3f);
  EXPECT_EQ(gm().phase(), Phase::Paused);
  EXPECT_EQ(gm().phaseUnderPause(), Phase::Playing);
  EXPECT_EQ(stage().stageCount, 2);
  EXPECT_TRUE(hud().pauseButton->object().switchedOn());
  EXPECT_TRUE(Shown(ui().pauseScreen));
  pause().ResumeClick();
  game.Frame();
  EXPECT_EQ(gm().phase(), Phase::Playing);
  EXPECT_FALSE(Shown(ui().pauseScreen));
}
