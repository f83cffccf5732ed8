#pragma once
#include <functional>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Ads.h"
#include "game/core/Character.h"
#include "game/core/GameManager.h"
#include "game/core/PlayField.h"
#include "game/core/Screens.h"
#include "game/core/ShieldBattery.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"

namespace testing_support {

// What the controller drives, answered quietly, for a controller tested without the
// screens, the world or the ads: screens that show nothing, a field with nothing on it
// and ads that are never ready.
class NoScreens : public game::Screens {
public:
  void KillJoystick() override {}
  void CallVirtualJoystick() override {}
  void HideJoystickIcon() override {}
  void ComboCalling() override {}
  void EndGameScreen() override {}
  void ShowJoystickIcon() override {}
  bool MenuShown() const override { return false; }
  void ReplayHit(engine::SceneObject& /*shot*/) override {}
};

class EmptyField : public game::PlayField {
public:
  void ResetPlayer() override {}
  void DespawnShots() override {}
  void DeactivateSpawner() override {}
  void DespawnEnemy() override {}
  void DespawnBoss() override {}
  void SpawnBoss(int /*type*/) override {}
  void StartSpawner(int /*position*/, int /*weapon*/, float /*sec*/) override {}
  engine::SceneObject* PlayerObject() override { return nullptr; }
  game::Character& PlayerCharacter() override { return none_; }
  void ResetForRevive() override {}

private:
  game::NoCharacter none_;
};

class NoAds : public game::Ads {
public:
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowInterstitial() override {}
  bool IsRewardedVideoReady() const override { return false; }
  void ShowRewardedVideo(std::function<void()> /*earned*/, std::function<void()> cancelled) override {
    if (cancelled) cancelled();
  }
};

// The controller on `managers` with quiet screens and ads, and a field and a stage
// manager when the test brings none. The quiet parts must outlive the scene.
struct QuietManagers {
  NoScreens screens;
  EmptyField field;
  NoAds ads;

  game::GameManager& Wire(engine::SceneObject& managers, game::PlayField* world = nullptr,
                          game::StageManager* stage = nullptr) {
    auto* gm = managers.Add<game::GameManager>();
    gm->uiMaster = &screens;
    gm->adsManager = &ads;
    gm->resourceMaster = world ? world : &field;
    gm->stageMaster = stage ? stage : managers.Add<game::StageManager>();
    gm->battery = managers.Add<game::ShieldBattery>();
    gm->battery->gameMaster = gm;
    gm->battery->upgrades = managers.Add<game::UpgradeManager>();
    return *gm;
  }
};

}  // namespace testing_support
