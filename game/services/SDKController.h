#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Task.h"
#include "game/core/SettingsKeys.h"
#include "game/services/B_App.h"
#include "game/services/B_Apps.h"

namespace game {

class AdsManager;
class CPVideo;

// Starts the outside services at launch (social network, analytics, attribution) and
// runs the cross-promotion video: the list of promoted apps is fetched from the
// services host, cached under "cpvideo" in the settings, and one app's clip plays over
// the main menu at each showing after the first, each app twice in a row.
class SDKController : public engine::Component {
public:
  static constexpr const char* CP_PATH = "/crosspromotion/serve_ads_video.php";
  static constexpr const char* CACHE_KEY = SettingsKeys::CP_VIDEO;
  static constexpr const char* ATTRIBUTION_CALLBACKS = "Attribution";  // receives the attribution callbacks

  AdsManager* adsManager = nullptr;         // from the scene
  std::string ATTRIBUTION_SDK_KEY;          // from the scene
  std::string ATTRIBUTION_PACKAGE_ANDROID;  // from the scene
  std::string ATTRIBUTION_ID_IOS;           // from the scene; not used by this build
  CPVideo* cpVideo = nullptr;               // from the scene; may be absent
  std::string packageApp;                   // from the scene
  std::optional<B_Apps> cpApps;
  int32_t platform = 1;

  // The one controller: the remembered one, else one found in the scene, else a new
  // object "SDKController" with a new controller.
  static SDKController* Instance();

  void OnFirstWake() override;
  void Start() override;

  void Init();
  void LoadCPVideo();
  void ShowCPVideo();
  void HideCPVideo();
  void InitCallback();
  void OnHideGame(bool isGameShown);

  // The request address for the list: the endpoint with the query.
  std::string ListRequestUrl() const;
  const std::string& urlAds() const { return urlAds_; }
  bool isLoaded() const { return isLoaded_; }
  int32_t roll() const { return roll_; }
  const B_App& currentCpApp() const { return currentCpApp_; }

private:
  engine::Task _Load();
  void StartSocialNetwork();
  void StartAttribution();

  std::string urlAds_;
  B_App currentCpApp_;
  bool isLoaded_ = false;
  int32_t roll_ = 0;
};

}  // namespace game
