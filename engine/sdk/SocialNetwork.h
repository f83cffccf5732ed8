#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// A social-network service: initialised once with two callbacks, told when the app
// was activated. Its callbacks arrive on the main thread at the start of a frame.
class SocialNetwork {
public:
  using InitComplete = std::function<void()>;
  using HideGame = std::function<void(bool isGameShown)>;  // its own screens hide or show the game
  virtual ~SocialNetwork() = default;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual void Init(InitComplete initComplete, HideGame onHideGame) = 0;
  virtual void Pump() {}
};

// Records the calls and writes a debug line for each. Initialisation completes at the
// next Pump, succeeding unless `failInit` is set; ShowOwnScreen plays the service
// covering the game and handing it back.
class RecordingSocialNetwork final : public SocialNetwork {
public:
  explicit RecordingSocialNetwork(Log& log) : log_(log) {}
  bool IsInitialized() const override {
    calls.push_back("is initialised");
    return initialized_;
  }
  void ActivateApp() override {
    calls.push_back("activate");
    log_.Debug("social network: app activated");
  }
  void Init(InitComplete initComplete, HideGame onHideGame) override {
    calls.push_back("init");
    log_.Debug("social network: initialising");
    initComplete_ = std::move(initComplete);
    onHideGame_ = std::move(onHideGame);
    initPending_ = true;
  }
  void Pump() override {
    if (!initPending_) return;
    initPending_ = false;
    initialized_ = !failInit;
    if (initComplete_) initComplete_();
  }
  // The service's own screen covers the game (false) or gives it back (true).
  void ShowOwnScreen(bool isGameShown) {
    if (onHideGame_) onHideGame_(isGameShown);
  }

  bool failInit = false;
  mutable std::vector<std::string> calls;

private:
  Log& log_;
  bool initialized_ = false;
  bool initPending_ = false;
  InitComplete initComplete_;
  HideGame onHideGame_;
};

// The scene's social-network service: the recorder until the app installs another. It
// lets the service deliver its callbacks at the start of each frame.
class SocialNetworkService : public SceneSystem {
public:
  explicit SocialNetworkService(Scene& scene) : sdk_(std::make_unique<RecordingSocialNetwork>(scene.log)) {}
  void OnFrameBegin() override { sdk_->Pump(); }
  SocialNetwork& sdk() { return *sdk_; }
  void SetSdk(std::unique_ptr<SocialNetwork> sdk) { sdk_ = std::move(sdk); }
  RecordingSocialNetwork* recorder() { return dynamic_cast<RecordingSocialNetwork*>(sdk_.get()); }

private:
  std::unique_ptr<SocialNetwork> sdk_;
};

}  // namespace engine
