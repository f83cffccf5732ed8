#include "game/content/GameContent.h"

#include <cassert>

#include "engine/scene/Scene.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentReloadKey.h"
#include "game/content/EffectTemplates.h"
#include "game/content/StageTable.h"
#include "game/core/GameManager.h"
#include "game/core/JsonParser.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"

namespace game {

void GameContent::Install(engine::Scene& scene, Targets targets) {
  assert(targets.game && targets.stage && targets.upgrades && "the content goes into the scene's managers");
  ReadAll(scene, targets);
  ContentLibrary& library = scene.System<ContentLibrary>();
  library.OnReload([&scene, targets] {
    ReadAll(scene, targets);
    Replay(targets);
  });
  targets.game->object().AddComponent<ContentReloadKey>();
}

void GameContent::ReadAll(engine::Scene& scene, const Targets& targets) {
  ContentLibrary& library = scene.System<ContentLibrary>();
  RegisterStageTable(scene.resources, library.Read(STAGE_TABLE_FILE, CheckStageTable));
  RegisterEffectTemplates(scene.resources, library.Read(PARTICLE_RECIPES_FILE, CheckParticleRecipes));
  const std::string upgrades =
      library.Read(UPGRADE_TABLE_FILE, [](const nlohmann::json& doc) { ReadUpgradeTable(doc); });
  targets.upgrades->table = ReadUpgradeTable(nlohmann::json::parse(upgrades));
}

// What was read from the files before the reload is read again: the table the stage
// manager holds, the upgrade values; a game in play restarts its spawners on the new
// stage record.
void GameContent::Replay(const Targets& targets) {
  targets.stage->data = JsonParser::FromJson<StageData>(StageManager::LoadStage());
  if (targets.game->isGameStarted && !targets.game->isGameEnded) targets.stage->ResetStage();
  targets.upgrades->Init();
}

}  // namespace game
