#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Scene;

// An object template: code that builds a fresh object tree under a root that it is
// given (named after the last part of the path). `active` is the root's stored state.
struct ObjectTemplate {
  std::string path;
  std::function<void(SceneObject& root)> build;
  bool active = true;
  uint64_t version = 0;  // a new number each time the path is registered, from 1
};

// Templates and text resources by resource path ("Prefabs/UI/HomeScreen", "Stage").
// A path that does not resolve gives nothing and a debug line, never a crash.
class Resources {
public:
  explicit Resources(Scene& scene) : scene_(scene) {}

  void Register(std::string path, std::function<void(SceneObject&)> build, bool active = true);
  void RegisterText(std::string path, std::string text);

  const ObjectTemplate* Find(std::string_view path) const;
  const std::string* FindText(std::string_view path) const;
  // Every template registered, in the order of their paths.
  template <class Fn>
  void ForEachTemplate(Fn&& fn) const {
    for (const auto& entry : templates_) fn(entry.second);
  }

  // Builds a new object tree under `parent`; an active copy gets OnFirstWake and OnWake
  // before this returns, Start before its first Update.
  SceneObject* BuildObject(const ObjectTemplate* objectTemplate, SceneObject* parent);
  // Rebuilds the template that `original` came from, with its placement and active state.
  SceneObject* BuildObject(const SceneObject* original, SceneObject* parent);

  // Over the current scene.
  static const ObjectTemplate* Load(std::string_view path);
  static const std::string* LoadText(std::string_view path);

private:
  Scene& scene_;
  std::map<std::string, ObjectTemplate, std::less<>> templates_;
  std::map<std::string, std::string, std::less<>> texts_;
  uint64_t registered_ = 0;
};

}  // namespace engine
