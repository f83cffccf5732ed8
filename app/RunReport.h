#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

namespace game {
class GameScene;
}

// The JSON summary of a run, written at exit for checks from outside. It holds no
// wall-clock times, so two runs with one seed write the same file.
struct RunReport {
  static std::string Build(engine::Scene& scene, int64_t framesRun);
  // False, with `error` set, when the file could not be written.
  static bool Write(const std::string& path, const std::string& json, std::string& error);
};
