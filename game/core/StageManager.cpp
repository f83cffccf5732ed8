#include "game/core/StageManager.h"

#include "engine/io/SettingsStore.h"
#include "game/core/DistanceModel.h"
#include "game/core/JsonParser.h"
#include "game/core/PlayField.h"
#include "game/core/SettingsKeys.h"
#include "game/core/Wiring.h"

namespace game {

namespace {
struct SlotSetup {
  int32_t StageData::*interval;
  int position;
  int weapon;
};
// Point 6 gets up to three set-ups (s6, s7, s8, in this order); the last positive one
// decides its weapon and interval. s8 is a second rocket set-up, not the bombs.
constexpr SlotSetup kSetups[] = {
    {&StageData::s1, 1, 1}, {&StageData::s2, 2, 2}, {&StageData::s3, 3, 3}, {&StageData::s4, 4, 4},
    {&StageData::s5, 5, 5}, {&StageData::s6, 6, 1}, {&StageData::s7, 6, 6}, {&StageData::s8, 6, 6},
};
}  // namespace

engine::Task StageManager::PreLoad() {
  Wired(resourceMaster, "ResourceManager");
  data = JsonParser::FromJson<StageData>(LoadStage());
  if (data.empty()) scene().log.Error("StageManager: the stage table has no records; every stage will be empty");
  stageCount = DistanceModel::ClampStage(scene().settings().GetInt(SettingsKeys::STAGE, 1));
  co_await engine::NextPhysicsStep();
}

std::string StageManager::LoadStage() {
  const std::string* text = engine::Resources::LoadText("Stage");
  // Without the resource the table is empty rather than unreadable.
  return "{\"Stage\":" + (text ? *text : std::string("[]")) + "}";
}

StageData StageManager::CurrentRecord() {
  if (data.empty()) return StageData{};
  // A saved stage below 1 would index before the table; it plays stage 1.
  const int index = stageCount < 1 ? 0 : stageCount - 1;
  if (index < static_cast<int>(data.size())) return data[index];
  return GetRandomStage();
}

void StageManager::ResetStage() {
  if (!resourceMaster) return;  // not wired yet: nothing to place the stage in
  resourceMaster->DeactivateSpawner();
  const StageData record = CurrentRecord();
  bossType = record.bT;
  for (const SlotSetup& setup : kSetups) {
    const int32_t seconds = record.*setup.interval;
    if (seconds >= 1) resourceMaster->StartSpawner(setup.position, setup.weapon, static_cast<float>(seconds));
  }
}

// The last record is never drawn: one of the first n - 1 (the only one when n is 1).
StageData StageManager::GetRandomStage() {
  if (data.empty()) return StageData{};
  const int index = scene().random.Range(0, static_cast<int>(data.size()) - 1);
  if (index < 0 || index >= static_cast<int>(data.size())) return data.front();
  return data[index];
}

void StageManager::ObjectPool(glm::vec3 SpawnPosition, glm::vec3 Scale) {
  if (!hieDust.empty() && !isPoolActive()) {
    ActiveIndex();
    engine::SceneObject* dust = hieDust[activeIndex];
    dust->transform.SetPosition(SpawnPosition);
    dust->transform.localScale = Scale;
    dust->SetSwitchedOn(true);
    return;
  }
  // Every entry is still playing: the pool grows by one, up to the most shown at once.
  engine::SceneObject* clone = engine::BuildObject(oriDust, &object());
  if (!clone) return;  // no dust effect in the scene: the spawn goes on without one
  hieDust.push_back(clone);
  // A copy takes the original's state: hidden if the original has played and switched
  // itself off, or already playing where the original stands. Either way it is shown
  // anew once it is in place, like a reused entry.
  clone->SetSwitchedOn(false);
  clone->transform.SetPosition(SpawnPosition);
  clone->transform.localScale = Scale;
  clone->SetSwitchedOn(true);
}

bool StageManager::isPoolActive() {
  flag = true;
  for (i = 0; i < static_cast<int>(hieDust.size()); ++i) {
    if (!hieDust[i]->switchedOn()) {
      flag = false;
      return false;
    }
  }
  return flag;
}

void StageManager::ActiveIndex() {
  flag = true;
  for (i = 0; i < static_cast<int>(hieDust.size()); ++i) {
    if (!hieDust[i]->switchedOn()) {
      flag = false;
      activeIndex = i;
      return;
    }
  }
  activeIndex = -1;
}

}  // namespace game
