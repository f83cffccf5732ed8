/*
 * Runs a game session without a window and returns what happened as JSON text. Play lets the
 * Autoplay bot play a new session from a seed, while Replay feeds a saved recording through the
 * same kind of scene. Both attach a GameTally that looks at the scene after each frame, and both
 * hand it to SessionJson once the run is over. The keys written here are the ones BalanceReport
 * reads, so a renamed key must change in both places.
 */
#include "tools/balance/BalanceRun.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/PlayOptions.h"
#include "app/ReplayCommand.h"
#include "app/SessionRecorder.h"
#include "engine/io/SettingsStore.h"
#include "engine/replay/Recording.h"
#include "engine/replay/ReplayInput.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "game/content/ContentLibrary.h"
#include "game/core/GameManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/UIManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "tools/balance/GameTally.h"

namespace {

// The tally counts frames, and the seconds are derived from them at kFrameSeconds each.
nlohmann::json GameJson(const GameTally::Game& g) {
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

// Gives an empty object when the scene has no UIManager or that one has no upgrade manager.
// BalanceReport then skips this session when it looks for price factors.
nlohmann::json Upgrades(engine::Scene& scene) {
  const game::UIManager* ui = scene.FindComponent<game::UIManager>(true);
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

nlohmann::json SoftLocksJson(const GameTally& tally) {
  nlohmann::json out = nlohmann::json::array();
  // The cast makes the division a fractional one, so a lock half way through a minute keeps its
  // .5.
  for (const GameTally::SoftLock& s : tally.softLocks())
    out.push_back(
        {{"kind", s.kind}, {"stage", s.stage}, {"minute", static_cast<double>(s.frame) / GameTally::kFramesPerMinute}});
  return out;
}

// What the tally saw of a session, for the report.
nlohmann::json SessionJson(engine::Scene& scene, const GameTally& tally, int64_t ran) {
  nlohmann::json games = nlohmann::json::array();
  for (const GameTally::Game& g : tally.games()) games.push_back(GameJson(g));
  const game::GameManager* gm = scene.FindComponent<game::GameManager>(true);
  const GameTally::Load& load = tally.load();
  nlohmann::json byStage = nlohmann::json::object();
  // Written as [frames, bullets summed], an order that BalanceReport reads by position.
  for (const auto& [stage, counts] : load.byStage) byStage[std::to_string(stage)] = {counts.first, counts.second};
  return {{"frames", ran},
          {"highestStage", tally.highestStage()},
          {"coins", gm ? gm->coin() : 0},
          {"upgrades", Upgrades(scene)},
          {"games", games},
          {"stageByMinute", tally.stageByMinute()},
          {"load", {{"frames", load.frames}, {"hits", load.hits}, {"byStage", byStage}}},
          {"softLocks", SoftLocksJson(tally)}};
}

}  // namespace

// On failure it returns false and leaves json untouched, since that is assigned last.
bool BalanceRun::Replay(const std::string& path, const std::string& contentDir, std::string& json, std::string& error) {
  engine::Recording recording;
  if (!ReplayCommand::Load(path, recording, error)) return false;
  engine::Scene scene(recording.seed);
  bool sameContent = true;
  // The scene is set up from the recording's seed and data before the replay becomes its input
  // source, and sameContent is passed on to the result.
  if (!ReplayCommand::SetUp(scene, recording.seed, recording, contentDir, path, sameContent, error)) return false;
  engine::ReplayInput replay(scene.time, recording, nullptr);
  scene.System<engine::Input>().SetSource(&replay);
  GameTally tally(scene);
  platform::HeadlessRunner runner(scene);
  // Each frame lasts as long as the recording says, not a fixed time, so that the replay follows
  // the session it was taken from.
  runner.frameSeconds = [&replay](int64_t frame) { return replay.FrameSeconds(frame); };
  const int64_t ran = runner.Run(replay.endFrame(), [&tally](int64_t) { tally.AfterFrame(); });
  nlohmann::json out = SessionJson(scene, tally, ran);
  out["sameContent"] = sameContent;
  json = out.dump();
  return true;
}

std::string BalanceRun::Play() const {
  // The settings file below goes into this directory, and so does a recording if one is saved.
  std::filesystem::create_directories(dataDir);
  engine::Scene scene(seed);
  scene.SetSettings(std::make_unique<engine::SettingsStore>(
      scene.log, (std::filesystem::path(dataDir) / "settings.sqlite3").string()));
  PlayOptions().InstallAdNetwork(scene, seed);  // the house network in lockstep, as a headless run has it
  // The search directories and the settings are put in place before Build creates the game scene.
  if (!contentDir.empty()) scene.System<game::ContentLibrary>().SetSearchDirs({contentDir});
  game::GameScene::Build(scene);
  Autoplay bot(scene, Autoplay::Tuning(), profile, seed);
  scene.System<engine::Input>().SetSource(&bot);
  PlayOptions played;
  played.content = scene.System<game::ContentLibrary>().fingerprints();  // so a replay can tell other files apart
  // Made before the first frame runs, because a soft lock is known only afterwards and the whole
  // session must be on record by then.
  SessionRecorder recording(scene, seed, played.ToJson());
  GameTally tally(scene);
  platform::HeadlessRunner runner(scene);
  // Adding 0.5 rounds to the nearest frame, as the cast alone cuts off: a product of 3599.9999
  // would otherwise lose a frame.
  const auto frames = static_cast<int64_t>(minutes * 60.0 / platform::HeadlessRunner::kFrameSeconds + 0.5);
  const int64_t ran = runner.Run(frames, [&tally](int64_t) { tally.AfterFrame(); });

  nlohmann::json out = SessionJson(scene, tally, ran);
  // These fields join what the tally saw. Build groups sessions by profile, and the seed is what
  // names a session in the report.
  out["profile"] = profile.name;
  out["seed"] = seed;
  out["minutes"] = minutes;
  out["upgradesBought"] = bot.stats().upgradesBought;
  // A recording is written just for sessions with a soft lock. If saving fails the run still
  // counts, and the reason takes the place of the path in the same field, which BalanceReport
  // copies to each lock.
  if (!tally.softLocks().empty()) {
    const std::string path = (std::filesystem::path(dataDir) / kRecordingName).string();
    std::string error;
    out["recording"] = recording.Save(path, "soft-lock", error) ? path : "not saved: " + error;
  }
  return out.dump();
}
