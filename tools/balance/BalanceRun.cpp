/*
 * Plays one session without a display and returns it as JSON text. Play builds the scene on its
 * own settings file, lets a bot supply the input, and has a GameTally look at the scene after each
 * frame. When the frames are used up, the tally's games, the bot's purchases and the final upgrade
 * state go into one object. The scene, the ad network and the bot share the seed, so a session can
 * be played again.
 */
#include "tools/balance/BalanceRun.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/PlayOptions.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "game/content/ContentLibrary.h"
#include "game/core/GameManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/UIManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "tools/balance/GameTally.h"

namespace {

nlohmann::json GameJson(const GameTally::Game& g) {
  // Made as arrays from the start, so that a game without hits or clears gives [] and not null.
  nlohmann::json hits = nlohmann::json::array(), clears = nlohmann::json::array();
  for (const GameTally::Hit& h : g.hits) hits.push_back({{"stage", h.stage}, {"cause", h.cause}});
  for (const GameTally::Clear& c : g.clears) clears.push_back({{"stage", c.stage}, {"seconds", c.seconds}});
  return {{"startStage", g.startStage},
          {"endStage", g.endStage},
          {"seconds", g.frames * GameTally::kFrameSeconds},
          {"points", g.points},
          {"coinsEarned", g.coinsEarned},
          {"ended", g.ended},
          {"hits", hits},
          {"clears", clears}};
}

// Gives an empty object when the scene has no UI manager or that has no upgrade manager;
// BalanceReport then passes over this run when it looks for price factors.
nlohmann::json Upgrades(engine::Scene& scene) {
  const game::UIManager* ui = scene.FindObjectOfType<game::UIManager>(true);
  const game::UpgradeManager* up = ui ? ui->upgradeManager : nullptr;
  if (!up) return nlohmann::json::object();
  return {{"levels",
           {{"shieldCapacity", up->sCapacityLevel},
            {"shieldRecover", up->sRecoverLevel},
            {"barrierDuration", up->bDurationLevel}}},
          {"nextPrices",
           {{"shieldCapacity", up->currCostSCapacity},
            {"shieldRecover", up->currCostSRecover},
            {"barrierDuration", up->currCostBDuration}}},
          {"priceFactors",
           {{"shieldCapacity", up->table.shieldCapacity.priceFactor},
            {"shieldRecover", up->table.shieldRecover.priceFactor},
            {"barrierDuration", up->table.barrierDuration.priceFactor}}}};
}

}  // namespace

std::string BalanceRun::Play() const {
  // Comes first so that the settings file has a folder to go into.
  std::filesystem::create_directories(dataDir);
  engine::Scene scene(seed);
  scene.SetSettings(std::make_unique<engine::SettingsStore>(
      scene.log, (std::filesystem::path(dataDir) / "settings.sqlite3").string()));
  PlayOptions().InstallAdNetwork(scene, seed);  // the house network in lockstep, as a headless run has it
  // Set before the scene is built, so the chosen content is in place by then.
  if (!contentDir.empty()) scene.System<game::ContentLibrary>().SetSearchDirs({contentDir});
  game::GameScene::Build(scene);
  Autoplay bot(scene, Autoplay::Tuning(), profile, seed);
  // The scene is handed a pointer, so the bot has to stay alive for as long as the frames run.
  scene.System<engine::Input>().SetSource(&bot);
  GameTally tally(scene);
  platform::HeadlessRunner runner(scene);
  // Adding 0.5 rounds to the nearest frame where the cast alone would cut down. At 30 frames a
  // second, 15 minutes make 27000 frames.
  const auto frames = static_cast<int64_t>(minutes * 60.0 / platform::HeadlessRunner::kFrameSeconds + 0.5);
  // The tally must see each frame, as it finds the bullet that struck by comparing one frame with
  // the one before.
  const int64_t ran = runner.Run(frames, [&tally](int64_t) { tally.AfterFrame(); });

  nlohmann::json games = nlohmann::json::array();
  // The last game may still be open when the frames run out; it is written too, with ended false.
  for (const GameTally::Game& g : tally.games()) games.push_back(GameJson(g));
  const game::GameManager* gm = scene.FindObjectOfType<game::GameManager>(true);
  const nlohmann::json out = {{"profile", profile.name},
                              {"seed", seed},
                              {"minutes", minutes},
                              {"frames", ran},
                              {"highestStage", tally.highestStage()},
                              {"coins", gm ? gm->coin : 0},
                              {"upgradesBought", bot.stats().upgradesBought},
                              {"upgrades", Upgrades(scene)},
                              {"games", games}};
  return out.dump();
}
