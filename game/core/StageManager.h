#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/scene/SingletonComponent.h"
#include "engine/time/Task.h"
#include "game/core/StageData.h"

namespace game {

class PlayField;

// Holds the stage table and the current stage, applies the stage's record to the
// spawner slots at every start, and keeps the spawn dust pool.
class StageManager : public engine::SingletonComponent<StageManager> {
public:
  PlayField* resourceMaster = nullptr;  // set by the scene
  int stageCount = 1;                   // current stage, from 1
  std::vector<StageData> data;
  int bossType = 0;                           // bT of the record applied last; nothing reads it
  engine::SceneObject* oriDust = nullptr;     // set by the scene; must be built from a template
  std::vector<engine::SceneObject*> hieDust;  // every dust clone made so far
  int activeIndex = -1;
  bool flag = false;
  int i = 0;

  engine::Task PreLoad();
  // The stage table text wrapped as {"Stage": <table>}.
  static std::string LoadStage();
  void ResetStage();
  StageData GetRandomStage();
  void ObjectPool(glm::vec3 SpawnPosition, glm::vec3 Scale);
  bool isPoolActive();
  void ActiveIndex();

private:
  StageData CurrentRecord();
};

}  // namespace game
