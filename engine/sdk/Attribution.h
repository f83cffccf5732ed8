#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// An install-attribution service: given this app's key and id, then started once.
class Attribution {
public:
  virtual ~Attribution() = default;
  virtual void SetKey(const std::string& key) = 0;
  virtual void SetDebugMode(bool on) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  // `callbackObject` names the scene object that receives the service's callbacks.
  virtual void Start(const std::string& key, const std::string& callbackObject) = 0;
};

// Records the calls in order and writes a debug line for each. Keys are recorded for
// tests but never written to the log.
class RecordingAttribution final : public Attribution {
public:
  explicit RecordingAttribution(Log& log) : log_(log) {}
  void SetKey(const std::string& key) override { Note("key", key, "attribution: key set"); }
  void SetDebugMode(bool on) override {
    Note("debug", on ? "1" : "0", std::string("attribution: debug mode ") + (on ? "on" : "off"));
  }
  void SetAppId(const std::string& appId) override { Note("app id", appId, "attribution: app id " + appId); }
  void Start(const std::string& key, const std::string& callbackObject) override {
    Note("start", key + " " + callbackObject, "attribution: started, callbacks to " + callbackObject);
  }
  // "what value" per call, e.g. "app id dev.bulwark".
  std::vector<std::string> calls;

private:
  void Note(const std::string& what, const std::string& value, const std::string& line) {
    calls.push_back(what + " " + value);
    log_.Debug(line);
  }
  Log& log_;
};

// The scene's attribution service: the recorder until the app installs another.
class AttributionService : public SceneSystem {
public:
  explicit AttributionService(Scene& scene) : sdk_(std::make_unique<RecordingAttribution>(scene.log)) {}
  Attribution& sdk() { return *sdk_; }
  void SetSdk(std::unique_ptr<Attribution> sdk) { sdk_ = std::move(sdk); }
  RecordingAttribution* recorder() { return dynamic_cast<RecordingAttribution*>(sdk_.get()); }

private:
  std::unique_ptr<Attribution> sdk_;
};

}  // namespace engine
