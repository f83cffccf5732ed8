/*
 * Checks the rules that move the game between phases, all through NextPhase, which takes the
 * present step, an intent and an optional context and returns the next step, or nothing when the
 * intent is refused. A step holds the phase and the one under it; these are equal except during a
 * pause, when the second is the phase that was paused. The tests cover the unpaused phases by a
 * full table, then the choices made by context, then a list of paused cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "game/core/Phase.h"

using game::Intent;
using game::NextPhase;
using game::Phase;
using game::PhaseContext;
using game::PhaseStep;

namespace game {
// GoogleTest finds PrintTo by the namespace of its argument, so both overloads must stand in
// `game` beside the types; elsewhere, failures would not show the phase names.
void PrintTo(Phase phase, std::ostream* out) { *out << PhaseName(phase); }
// Prints both halves, since two paused steps can differ only in what lies under them.
void PrintTo(const PhaseStep& step, std::ostream* out) {
  *out << PhaseName(step.phase) << "/" << PhaseName(step.under);
}
}  // namespace game

namespace {

// Kept by hand: a phase missing from this list is not tested. Of the 11 here, the table test skips
// Paused, which gives the 10 in its final count.
constexpr Phase ALL_PHASES[] = {Phase::Menu,   Phase::Starting,    Phase::Playing,      Phase::Boss,
                                Phase::Paused, Phase::ReviveOffer, Phase::Won,          Phase::Lost,
                                Phase::Result, Phase::Retrying,    Phase::LeavingToMenu};
// Also kept by hand. Of these 15 intents, End is checked apart, which leaves the 14 in the final
// count.
constexpr Intent ALL_INTENTS[] = {Intent::StartRun,      Intent::Play,       Intent::CallBoss,     Intent::Pause,
                                  Intent::Resume,        Intent::Die,        Intent::AcceptRevive, Intent::Revive,
                                  Intent::DeclineRevive, Intent::DefeatBoss, Intent::ShowResult,   Intent::Retry,
                                  Intent::ToMenu,        Intent::Arrive,     Intent::End};

// The step of a game that is not paused: both halves name the same phase.
PhaseStep At(Phase p) { return {p, p}; }

// Every phase that is not paused against every intent: the table of what is allowed, in a
// plain context (no boss called, no revive offered); everything not listed is refused.
TEST(Phase, EveryIntentFromEveryPhaseLeadsWhereTheTableSays) {
  // Holds 22 rows, without End, which is allowed from every phase. AcceptRevive leads back to
  // ReviveOffer: it is accepted though the phase stays, which differs from a refusal.
  const std::map<std::pair<Phase, Intent>, Phase> allowed = {
      {{Phase::Menu, Intent::StartRun}, Phase::Starting},
      {{Phase::Menu, Intent::Play}, Phase::Playing},
      {{Phase::Starting, Intent::Play}, Phase::Playing},
      {{Phase::Starting, Intent::Pause}, Phase::Paused},
      {{Phase::Playing, Intent::CallBoss}, Phase::Boss},
      {{Phase::Playing, Intent::Pause}, Phase::Paused},
      {{Phase::Playing, Intent::Die}, Phase::Lost},
      {{Phase::Boss, Intent::Pause}, Phase::Paused},
      {{Phase::Boss, Intent::Die}, Phase::Lost},
      {{Phase::Boss, Intent::DefeatBoss}, Phase::Won},
      {{Phase::ReviveOffer, Intent::Pause}, Phase::Paused},
      {{Phase::ReviveOffer, Intent::AcceptRevive}, Phase::ReviveOffer},
      {{Phase::ReviveOffer, Intent::Revive}, Phase::Playing},
      {{Phase::ReviveOffer, Intent::DeclineRevive}, Phase::Lost},
      {{Phase::Won, Intent::Play}, Phase::Playing},
      {{Phase::Won, Intent::Pause}, Phase::Paused},
      {{Phase::Lost, Intent::Pause}, Phase::Paused},
      {{Phase::Lost, Intent::ShowResult}, Phase::Result},
      {{Phase::Result, Intent::Retry}, Phase::Retrying},
      {{Phase::Result, Intent::ToMenu}, Phase::LeavingToMenu},
      {{Phase::Retrying, Intent::Arrive}, Phase::Starting},
      {{Phase::LeavingToMenu, Intent::Arrive}, Phase::Menu},
  };
  int refused = 0;
  for (Phase from : ALL_PHASES) {
    if (from == Phase::Paused) continue;  // below, with what the pause holds
    for (Intent intent : ALL_INTENTS) {
      SCOPED_TRACE(std::string(game::PhaseName(from)) + " x " + game::IntentName(intent));
      const auto next = NextPhase(At(from), intent);
      if (intent == Intent::End) {
        // This includes Menu itself, where End is accepted and changes nothing.
        EXPECT_EQ(next, At(Phase::Menu)) << "leaving at once is always allowed";
        continue;
      }
      const auto row = allowed.find({from, intent});
      if (row == allowed.end()) {
        EXPECT_FALSE(next.has_value()) << "refused";
        ++refused;
        continue;
      }
      ASSERT_TRUE(next.has_value());
      EXPECT_EQ(next->phase, row->second);
      // Pausing from Boss must give Paused over Boss, while Play from Menu must give Playing in
      // both halves.
      EXPECT_EQ(next->under, row->second == Phase::Paused ? from : row->second) << "a pause holds where it came from";
    }
  }
  // 10 phases x 14 intents less 22 rows makes 118 refusals. A row naming a phase or intent absent
  // from the lists would be counted in the table but never met, and so break the sum.
  EXPECT_EQ(refused, 10 * 14 - static_cast<int>(allowed.size())) << "every pair was looked at";
}

// The context chooses between two ways on: a death with a revive left opens the offer, a
// revive or resume in the boss fight goes back to the boss.
TEST(Phase, TheContextChoosesBetweenTwoWaysOn) {
  // Each context sets one flag and leaves the other at its default, so a changed result can be
  // traced to that flag.
  const PhaseContext offered{.reviveOffered = true}, boss{.bossCalled = true};
  EXPECT_EQ(NextPhase(At(Phase::Playing), Intent::Die, offered), At(Phase::ReviveOffer));
  EXPECT_EQ(NextPhase(At(Phase::Boss), Intent::Die, offered), At(Phase::ReviveOffer));
  // The offer's step no longer says that a boss was being fought, so the way back depends on
  // `bossCalled`; without it, the next line expects Playing.
  EXPECT_EQ(NextPhase(At(Phase::ReviveOffer), Intent::Revive, boss), At(Phase::Boss));
  EXPECT_EQ(NextPhase(At(Phase::ReviveOffer), Intent::Revive), At(Phase::Playing));
  // Here no context is needed, because the paused step itself still holds Boss.
  EXPECT_EQ(NextPhase({Phase::Paused, Phase::Boss}, Intent::Resume), At(Phase::Boss))
      << "resume goes back to what was paused";
}

// While paused, the player can only resume or leave; the controller's own flow goes on
// under the pause (a stage starts, an advertisement is asked for), and a revive, a
// declined revive or a result lift it.
TEST(Phase, APauseHoldsPlayAndTheFlowGoesOnUnderIt) {
  // Each row names the phase under the pause, the intent, and the whole step expected. An empty
  // `next` means refused. Full steps are needed to tell a lifted pause, At(Playing), from one that
  // goes on with Playing under it, as when a stage starts from Won. ToMenu lands in Menu at once
  // here, whereas from Result it passes through LeavingToMenu.
  const struct {
    Phase under;
    Intent intent;
    std::optional<PhaseStep> next;
  } cases[] = {
      {Phase::Playing, Intent::Resume, At(Phase::Playing)},
      {Phase::Playing, Intent::ToMenu, At(Phase::Menu)},
      {Phase::Lost, Intent::ToMenu, At(Phase::Menu)},
      {Phase::Playing, Intent::Pause, std::nullopt},
      {Phase::Playing, Intent::Die, std::nullopt},
      {Phase::Playing, Intent::CallBoss, std::nullopt},
      {Phase::Boss, Intent::DefeatBoss, std::nullopt},
      {Phase::Playing, Intent::Retry, std::nullopt},
      {Phase::Won, Intent::Play, PhaseStep{Phase::Paused, Phase::Playing}},
      {Phase::Starting, Intent::Play, PhaseStep{Phase::Paused, Phase::Playing}},
      {Phase::ReviveOffer, Intent::AcceptRevive, PhaseStep{Phase::Paused, Phase::ReviveOffer}},
      {Phase::ReviveOffer, Intent::Revive, At(Phase::Playing)},
      {Phase::ReviveOffer, Intent::DeclineRevive, At(Phase::Lost)},
      {Phase::Lost, Intent::ShowResult, At(Phase::Result)},
      {Phase::Playing, Intent::Revive, std::nullopt},
      {Phase::Playing, Intent::ShowResult, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("paused over ") + game::PhaseName(c.under) + " x " + game::IntentName(c.intent));
    // No context is given, so the revive row leads to Playing and not to Boss. Comparing the
    // optionals covers refusals and steps alike.
    EXPECT_EQ(NextPhase({Phase::Paused, c.under}, c.intent), c.next);
  }
}

}  // namespace
