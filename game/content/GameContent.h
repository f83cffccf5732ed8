#pragma once

namespace engine {
class Scene;
}

namespace game {

class GameManager;
class ParticleManager;
class StageManager;
class UpgradeManager;

// The content files as the game plays them: the stage table as the text resource
// "Stage", the upgrade table in the upgrade manager, the particle recipes as the effect
// templates. Read when the scene is built and again, in place, at each reload of the
// content library; the four shared effects the particle manager made at the boot are
// made again from the new recipes, as is every copy made after the reload.
class GameContent {
public:
  struct Targets {
    GameManager* gameMaster = nullptr;
    StageManager* stage = nullptr;
    UpgradeManager* upgrades = nullptr;
    ParticleManager* particles = nullptr;
  };

  static constexpr const char* UPGRADE_TABLE_FILE = "upgrades.json";

  static void Install(engine::Scene& scene, Targets targets);

private:
  static void ReadAll(engine::Scene& scene, const Targets& targets);
  static void Replay(engine::Scene& scene, const Targets& targets);
  static void RemakeSharedEffects(engine::Scene& scene, ParticleManager& particles);
};

}  // namespace game
