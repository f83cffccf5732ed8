#pragma once
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "game/GameScene.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Consent.h"
#include "game/ui/UIManager.h"

namespace testing_support {

// The real game scene, booted headless on a settings file of its own. The consent
// question counts as answered (both switches off) unless `askConsent`; the built-in ad
// network runs in lockstep but fills nothing until a test calls LoadAds.
class BootedGame {
public:
  // `beforeBuild` configures the scene's services before the game is built on it.
  explicit BootedGame(const std::string& settingsPath = "", uint64_t seed = 1, bool askConsent = false,
                      const std::function<void(engine::Scene&)>& beforeBuild = {})
      : scene(seed) {
    if (!settingsPath.empty()) scene.SetSettings(std::make_unique<engine::SettingsStore>(scene.log, settingsPath));
    if (!askConsent && !game::Consent::Asked(scene.settings())) game::Consent{}.Store(scene.settings());
    engine::HouseAdNetwork::Config ads;
    ads.fillRate = 0;
    auto network = std::make_unique<engine::HouseAdNetwork>(ads);
    house = network.get();
    scene.System<engine::AdService>().SetNetwork(std::move(network));
    if (beforeBuild) beforeBuild(scene);
    handles = game::GameScene::Build(scene);
    input = &scene.System<engine::Input>();
    input->SetSource(&script);
  }

  // Runs frames until the boot has ended; false if it never does.
  bool Boot(int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (handles.uiMaster->boot->finished()) return true;
    }
    return false;
  }
  void Frame() { loop.Frame(1.0f / 30); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  int64_t frame() const { return scene.time.frameCount; }

  // From now on every load fills: asks for the three ads again and runs the frames
  // until they have loaded.
  void LoadAds() {
    house->config().fillRate = 1;
    game::AdsManager& ads = *handles.adsManager;
    ads.RequestBanner();
    ads.RequestInterstitial();
    ads.RequestRewardedVideo();
    Frames(static_cast<int>(house->config().loadLatency * 30) + 2);
  }

  // The stage won as play wins it: its boss called and destroyed, then the moment until
  // the next stage starts.
  void WinStage() {
    game::GameManager& gm = *handles.gameMaster;
    if (gm.phase() != game::Phase::Playing) gm.StartGame();
    gm.StartBoss();
    gm.DefeatBoss();
    Frames(40);
  }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  game::GameScene::Handles handles;
  engine::Input* input = nullptr;
  engine::HouseAdNetwork* house = nullptr;
  engine::ScriptedInput script{scene.time};
};

// A settings file in a fresh temporary folder, removed with the object.
class TempSettings {
public:
  TempSettings() {
    dir_ = std::filesystem::temp_directory_path() /
           ("bulwark-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempSettings() { std::filesystem::remove_all(dir_); }
  std::string path() const { return (dir_ / "settings.sqlite3").string(); }

private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
};

}  // namespace testing_support
