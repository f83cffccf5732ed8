/*
 * Brings up the outside services in two steps and keeps the list of promoted apps fresh. First
 * wake builds the list address, reads the cached list, starts a fetch and then the social network;
 * Start follows with analytics and attribution. The list in cpApps is shared: Init fills it from
 * the cache, _Load replaces it after a good fetch, and ShowCPVideo picks from whatever is there
 * without waiting. isLoaded_ turns true only when a fetch succeeds, so a cached list alone still
 * leads to a new request at the next showing.
 */
#include "game/services/SDKController.h"

#include "engine/app/Application.h"
#include "engine/io/Json.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/UrlText.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeSlot.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/SocialNetwork.h"
#include "game/services/CPVideo.h"

namespace game {

SDKController* SDKController::Instance() {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  engine::SingletonState& state = scene->Singleton(engine::TypeSlot<SDKController>());
  if (auto* known = static_cast<SDKController*>(state.instance.get())) return known;
  SDKController* found = scene->FindComponent<SDKController>(true);
  if (!found) found = scene->CreateObject("SDKController")->Add<SDKController>();
  // Remembered so that the next call returns at the first check without searching the scene.
  state.instance = found->ref();
  return found;
}

void SDKController::OnFirstWake() {
  // Must come before Init, whose fetch reads urlAds_. Without a services URL the address stays
  // empty rather than holding a bare path, and _Load takes that as the sign to skip the request.
  urlAds_ = scene().System<engine::HttpClient>().settings().servicesUrl;
  if (!urlAds_.empty()) urlAds_ += CP_PATH;
  Init();
  object().survivesSceneChange = true;
  scene().time.targetFrameRate = 30;
  StartSocialNetwork();
}

void SDKController::Start() {
  scene().System<engine::AnalyticsService>().sink().Initialize();
  StartAttribution();
}

void SDKController::Init() {
  platform = 1;
  const std::string cached = scene().settings().GetString(CACHE_KEY, "");
  if (!cached.empty()) {
    auto parsed = engine::FromJson<B_Apps>(cached);
    if (parsed)
      cpApps = std::move(*parsed.value);
    else  // left in place: the next good list replaces it
      scene().log.Error(std::string("cross-promotion: the cached list is unreadable, ignored (") + parsed.error + ")");
  }
  StartTask(_Load());
}

void SDKController::LoadCPVideo() { StartTask(_Load()); }

std::string SDKController::ListRequestUrl() const {
  return urlAds_ + "?pkg=" + engine::UrlEncode(packageApp) + "&plt=" + std::to_string(platform);
}

engine::Task SDKController::_Load() {
  if (urlAds_.empty()) {
    scene().log.Debug("cross-promotion: no services URL, the list is not fetched");
    co_return;
  }
  engine::HttpResponse response = co_await scene().System<engine::HttpClient>().Get(ListRequestUrl());
  if (!response.ok()) {
    scene().log.Debug("cross-promotion: fetching the list failed: " + response.error);
    co_return;
  }
  // The body becomes the value of "apps", the shape B_Apps reads: a body of [] turns into
  // {"apps":[]}. The same wrapped text is cached, so Init can parse it in the same way.
  std::string wrapped = "{\"apps\":" + response.body + "}";
  auto parsed = engine::FromJson<B_Apps>(wrapped);
  if (!parsed) {
    scene().log.Debug("cross-promotion: the fetched list is unreadable: " + parsed.error);
    co_return;
  }
  // Reached only after a successful parse, so a failed fetch or an unreadable reply leaves both
  // the current and the cached list as they were.
  cpApps = std::move(*parsed.value);
  isLoaded_ = true;
  scene().settings().SetString(CACHE_KEY, wrapped);
}

void SDKController::ShowCPVideo() {
  if (!cpApps) {
    isLoaded_ = false;
    StartTask(_Load());
  } else if (!isLoaded_) {
    StartTask(_Load());
  }
  CPVideo* panel = Optional(cpVideo);
  if (!panel || !cpApps || cpApps->Apps().empty()) return;
  // Even rolls draw an app and odd rolls repeat it: rolls 0 and 1 share one draw, and roll 2 draws
  // again. currentCpApp_ is a copy, so a list replaced in between does not disturb the pair.
  if (roll_ % 2 == 0) currentCpApp_ = cpApps->Apps()[scene().random.Range(0, static_cast<int>(cpApps->Apps().size()))];
  ++roll_;
  panel->Play(currentCpApp_.AppTitle(), currentCpApp_.VideoURL, currentCpApp_.AppURL());
}

void SDKController::HideCPVideo() {
  if (CPVideo* panel = Optional(cpVideo)) panel->Stop();
}

void SDKController::StartSocialNetwork() {
  engine::SocialNetwork& social = scene().System<engine::SocialNetworkService>().sdk();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The service outlives this component: its callbacks check that the controller is still there.
  engine::Ref<engine::Component> self = ref();
  social.Init(
      [self] {
        if (auto* c = static_cast<SDKController*>(self.get())) c->InitCallback();
      },
      [self](bool isGameShown) {
        if (auto* c = static_cast<SDKController*>(self.get())) c->OnHideGame(isGameShown);
      });
}

void SDKController::InitCallback() {
  engine::SocialNetwork& social = scene().System<engine::SocialNetworkService>().sdk();
  if (social.IsInitialized())
    social.ActivateApp();
  else
    scene().log.Debug("social network: the SDK failed to initialise");
}

// Hiding the game sets the time scale to 0; showing it sets 1, whatever the scale was before.
void SDKController::OnHideGame(bool isGameShown) { scene().time.timeScale = isGameShown ? 1.0f : 0.0f; }

void SDKController::StartAttribution() {
  engine::Attribution& attribution = scene().System<engine::AttributionService>().sdk();
  attribution.SetKey(ATTRIBUTION_SDK_KEY);
  // Debug lines belong to debug builds; a release build keeps them only when asked
  // for on the command line.
  if (engine::Application::isDebugBuild) scene().log.SetDebugEnabled(true);
  attribution.SetDebugMode(engine::Application::isDebugBuild);
  attribution.SetAppId(ATTRIBUTION_PACKAGE_ANDROID);
  attribution.Start(ATTRIBUTION_SDK_KEY, ATTRIBUTION_CALLBACKS);
}

}  // namespace game
