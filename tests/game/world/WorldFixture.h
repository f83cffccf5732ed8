#pragma once
#include <gtest/gtest.h>

#include <deque>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/actors/Enemy.h"
#include "game/content/StageTable.h"
#include "game/content/WorldTemplates.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/world/ResourceManager.h"
#include "game/world/Spawner.h"
#include "tests/game/support/QuietManagers.h"

namespace world_test {

constexpr float kFrame = 1.0f / 30;

// The world managers on a real scene with the real templates and stage table, the scene
// parents a scene builder sets, and a dust effect built from a template (the pool clones
// it by its template).
class World : public ::testing::Test {
protected:
  void SetUp() override {
    scene.log.SetDebugEnabled(true);
    game::RegisterWorldTemplates(scene.resources);
    game::RegisterStageTable(scene.resources);
    scene.resources.Register("Test/Dust", [](engine::SceneObject& root) { root.Add<engine::ParticleSystem>(); });
    managers = scene.CreateObject("Managers");
    // The controller drives no world here: the tests drive it themselves.
    sm = managers->Add<game::StageManager>();
    gm = &quiet.Wire(*managers, nullptr, sm);
    managers->Add<game::UpgradeManager>();
    rm = managers->Add<game::ResourceManager>();
    rm->bulletParent = scene.CreateObject("Bullets");
    rm->enemyParent = scene.CreateObject("Enemies");
    rm->playerParent = scene.CreateObject("PlayerRoot");
    rm->backgroundParent = scene.CreateObject("Background");
    sm->resourceMaster = rm;
    sm->oriDust = engine::BuildObject(scene.resources.Find("Test/Dust"), nullptr);
    sm->oriDust->SetSwitchedOn(false);
    runner = scene.CreateObject("Runner")->Add<engine::Component>();
  }

  void Frames(int n) {
    for (int k = 0; k < n; ++k) loop.Frame(kFrame);
  }
  // Frames until `seconds` of frame time have passed (rounded to whole frames).
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 30 + 0.5f)); }

  // Runs a frame task to its end; fails the test if it is still running after `limit` frames.
  void Finish(engine::Task task, int limit = 400) {
    runner->StartTask(std::move(task));
    for (int k = 0; k < limit && runner->runningTaskCount() > 0; ++k) loop.Frame(kFrame);
    ASSERT_EQ(runner->runningTaskCount(), 0u) << "the task did not end within " << limit << " frames";
  }

  void PreLoad() {
    Finish(sm->PreLoad());
    Finish(rm->PreLoad());
  }

  int ActiveEnemies(int key) const {
    int n = 0;
    for (engine::SceneObject* o : rm->enemyDict.at(key)) n += o->switchedOn() ? 1 : 0;
    return n;
  }

  int ActiveEnemies() const {
    int n = 0;
    for (const auto& [key, queue] : rm->enemyDict) n += ActiveEnemies(key);
    return n;
  }

  testing_support::QuietManagers quiet;
  engine::Scene scene{7};
  engine::FrameLoop loop{scene};
  engine::SceneObject* managers = nullptr;
  game::GameManager* gm = nullptr;
  game::StageManager* sm = nullptr;
  game::ResourceManager* rm = nullptr;
  engine::Component* runner = nullptr;
};

}  // namespace world_test
