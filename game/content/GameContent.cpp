#include "game/content/GameContent.h"

#include <cassert>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentReloadKey.h"
#include "game/content/EffectTemplates.h"
#include "game/content/StageTable.h"
#include "game/core/GameManager.h"
#include "game/core/JsonParser.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/effects/ParticleManager.h"

namespace game {

void GameContent::Install(engine::Scene& scene, Targets targets) {
  assert(targets.gameMaster && targets.stage && targets.upgrades && targets.particles &&
         "the content goes into the scene's managers");
  ReadAll(scene, targets);
  ContentLibrary& library = scene.System<ContentLibrary>();
  library.OnReload([&scene, targets] {
    ReadAll(scene, targets);
    Replay(scene, targets);
  });
  targets.gameMaster->object().Add<ContentReloadKey>();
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
// manager holds, the upgrade values, the shared effects; a game in play restarts its
// spawners on the new stage record.
void GameContent::Replay(engine::Scene& scene, const Targets& targets) {
  targets.stage->data = JsonParser::FromJson<StageData>(StageManager::LoadStage());
  if (targets.gameMaster->isGameStarted() && !targets.gameMaster->isGameEnded()) targets.stage->ResetStage();
  targets.upgrades->Init();
  RemakeSharedEffects(scene, *targets.particles);
}

// Each shared one-shot is made again from its new template in the old one's place,
// hidden until it is next shown; one showing at the reload ends there.
void GameContent::RemakeSharedEffects(engine::Scene& scene, ParticleManager& particles) {
  struct Shared {
    engine::SceneObject* ParticleManager::*field;
    const char* name;
  };
  static constexpr Shared SHARED[] = {{&ParticleManager::explode, "Bazooka_Explosion"},
                                      {&ParticleManager::bazookaFront, "Bazooka_Shoot_Particle"},
                                      {&ParticleManager::bazookaBehind, "Bazooka_Shoot_Particle_Back"},
                                      {&ParticleManager::shieldHit, "ShieldHit"}};
  for (const Shared& shared : SHARED) {
    engine::SceneObject*& slot = particles.*shared.field;
    if (!slot) continue;  // not made yet: the boot makes it from the new recipes
    const std::string path = std::string("Prefabs/Particles/") + shared.name;
    engine::SceneObject* fresh = scene.resources.BuildObject(scene.resources.Find(path), slot->parent());
    if (!fresh) continue;  // the old one keeps playing; Resources wrote the line
    fresh->SetSwitchedOn(false);
    scene.Destroy(slot);
    slot = fresh;
  }
}

}  // namespace game
