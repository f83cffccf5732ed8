/*
 * Gathers the end state of a run into one JSON text and writes it to disk. Build looks up each
 * manager in the scene and adds its values only if it is found, so a reader must expect missing
 * keys when the game was not fully built. Frame costs go in only when the caller passes them,
 * which keeps machine-dependent timings out of other reports.
 */
#include "app/RunReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/RegularFile.h"
#include "engine/scene/Scene.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"

namespace {

// To `perUnit` steps of the unit, printed as short as that (7.6, not 7.6000000000000005).
double Rounded(double value, double perUnit) { return std::round(value * perUnit) / perUnit; }

nlohmann::json ToJson(const RunReport::FrameCost& cost) {
  // Rounding multiplies by the steps and divides again: 16.6667 ms at 100 steps gives 16.67. The
  // overdraw total is rounded from the raw sum, so it can differ from the printed parts: three
  // values of 0.3334 print as 0.333 each, yet total 1.0.
  const double ms = 100, screens = 1000;  // steps per unit
  return {{"framesCounted", cost.frames},
          {"firstFrameMs", Rounded(cost.firstFrameMs, ms)},
          {"frameMs",
           {{"median", Rounded(cost.medianMs, ms)},
            {"p95", Rounded(cost.p95Ms, ms)},
            {"p99", Rounded(cost.p99Ms, ms)},
            {"worst", Rounded(cost.worstMs, ms)},
            {"over33ms", cost.slowFrames}}},
          {"overdraw",
           {{"world", Rounded(cost.overdrawWorld, screens)},
            {"particles", Rounded(cost.overdrawParticles, screens)},
            {"ui", Rounded(cost.overdrawUi, screens)},
            {"total", Rounded(cost.overdrawWorld + cost.overdrawParticles + cost.overdrawUi, screens)},
            {"worstFrame", Rounded(cost.overdrawWorst, screens)}}}};
}

}  // namespace

std::string RunReport::Build(engine::Scene& scene, int64_t framesRun, const FrameCost* window) {
  nlohmann::json report;
  report["frames"] = framesRun;
  game::UIManager* uiMaster = scene.FindComponent<game::UIManager>(true);
  report["booted"] = uiMaster && uiMaster->boot->finished();
  if (auto* stage = scene.FindComponent<game::StageManager>(true)) report["stage"] = stage->stageCount;
  if (auto* gm = scene.FindComponent<game::GameManager>(true)) {
    report["coins"] = gm->coin();
    report["score"] = gm->score();
    report["scorePlayer"] = gm->scorePlayer();
    report["highScore"] = gm->highScore();
    report["gameRunning"] = gm->isGameStarted();
    report["gameEnded"] = gm->isGameEnded();
  }
  if (auto* ads = scene.FindComponent<game::AdsManager>(true)) {
    report["revives"] = ads->rewardsEarned;  // the earned reward is the revive
    report["interstitialsShown"] = ads->interstitialsShown;
  }
  if (uiMaster) {
    // The screens up at the end, by their objects' names: where a script got to.
    nlohmann::json screens = nlohmann::json::array();
    // The fixed order of this list is the order of names in the report. Null screens are skipped,
    // as are those not live in the tree.
    for (const engine::SceneObject* screen :
         {uiMaster->mainMenu, uiMaster->inGame, uiMaster->pauseScreen, uiMaster->resultScreen,
          uiMaster->leaveConfirmation, uiMaster->tutorialScreen, uiMaster->upgradeScreen, uiMaster->rewardAds})
      if (screen && screen->liveInTree()) screens.push_back(screen->name);
    // Stored even when empty: an empty array means that no listed screen was up, a missing key
    // that there was no UI manager.
    report["screens"] = screens;
  }
  if (uiMaster && uiMaster->upgradeManager) {
    report["upgrades"] = {{"shieldCapacity", uiMaster->upgradeManager->sCapacityLevel},
                          {"shieldRecover", uiMaster->upgradeManager->sRecoverLevel},
                          {"barrierDuration", uiMaster->upgradeManager->bDurationLevel}};
  }
  if (window) report["window"] = ToJson(*window);
  // The JSON object keeps its keys sorted, so the order of the blocks above doesn't affect the
  // text.
  return report.dump(2) + "\n";
}

// Expects the finished text from Build and replaces the whole file; nothing is appended.
bool RunReport::Write(const std::string& path, const std::string& json, std::string& error) {
  return engine::RegularFile::Replace(path, json, error);
}
