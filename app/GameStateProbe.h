#pragma once
#include "engine/replay/StateSample.h"

namespace engine {
class Scene;
}

namespace game {
class GameManager;
class ResourceManager;
class StageManager;
}  // namespace game

// What a recording checks of the game every few seconds: the stage, the distance run,
// the points and coins, how many robots and bullets are in play and where they are.
class GameStateProbe : public engine::StateProbe {
public:
  explicit GameStateProbe(engine::Scene& scene) : scene_(scene) {}
  void Sample(engine::StateSample& out) override;

private:
  bool Bind();

  engine::Scene& scene_;
  game::GameManager* gameMaster = nullptr;
  game::StageManager* stage_ = nullptr;
  game::ResourceManager* resources_ = nullptr;
};
