/*
 * Carries a run's play choices to and from JSON text and applies them to a scene. ToJson and
 * FromJson share one flat set of keys, so a key renamed in one must be renamed in the other or its
 * value silently falls back to the default. The Install methods then hand the values to the
 * scene's ad service and kill cam.
 */
#include "app/PlayOptions.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"
#include "engine/sdk/AdNetwork.h"
#include "game/ui/KillCam.h"

std::string PlayOptions::ToJson() const {
  nlohmann::json out = {{"adNetwork", adNetwork},
                        {"adFillRate", house.fillRate},
                        {"adLatency", house.loadLatency},
                        {"adFailShow", house.failToShow},
                        {"adCloseEarly", house.closeBeforeReward},
                        {"adInterstitialCap", house.interstitialCap},
                        {"killCam", killCam}};
  // An empty map leaves the key out, and FromJson then keeps the map it was given.
  if (!content.empty()) out["content"] = content;
  return out.dump();
}

bool PlayOptions::FromJson(std::string_view json, PlayOptions& out, std::string& error) {
  // The false turns off parse exceptions: bad text comes back as a discarded value instead. An
  // array or a number parses but is refused as well, since value() works only on objects.
  const nlohmann::json in = nlohmann::json::parse(json, nullptr, false);
  if (in.is_discarded() || !in.is_object()) {
    error = "the run's options are not a JSON object";
    return false;
  }
  // Keys are stored one at a time, so a wrong type, such as text under killCam, throws after the
  // earlier fields were already overwritten. On false, out may be half changed.
  try {
    out.adNetwork = in.value("adNetwork", out.adNetwork);
    out.house.fillRate = in.value("adFillRate", out.house.fillRate);
    out.house.loadLatency = in.value("adLatency", out.house.loadLatency);
    out.house.failToShow = in.value("adFailShow", out.house.failToShow);
    out.house.closeBeforeReward = in.value("adCloseEarly", out.house.closeBeforeReward);
    out.house.interstitialCap = in.value("adInterstitialCap", out.house.interstitialCap);
    out.killCam = in.value("killCam", out.killCam);
    if (in.contains("content")) out.content = in.at("content").get<std::map<std::string, std::string>>();
  } catch (const nlohmann::json::exception& e) {
    error = std::string("the run's options: ") + e.what();
    return false;
  }
  return true;
}

void PlayOptions::InstallAdNetwork(engine::Scene& scene, uint64_t seed) const {
  if (adNetwork != "house") return;  // "none": the network that never fills
  engine::HouseAdNetwork::Config config = house;
  // Set on a copy; neither lockstep nor the seed travels in the JSON.
  config.lockstep = true;
  config.seed = seed;
  scene.System<engine::AdService>().SetNetwork(std::make_unique<engine::HouseAdNetwork>(config));
}

void PlayOptions::InstallKillCam(engine::Scene& scene) const {
  // A scene without a kill cam is left as it is.
  if (auto* replay = scene.FindComponent<game::KillCam>(true)) replay->watched = killCam;
}
