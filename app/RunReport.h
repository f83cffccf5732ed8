#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

namespace game {
class GameScene;
}

// The JSON summary of a run, written at exit for checks from outside. A headless run's
// holds no wall-clock times, so two runs with one seed write the same file; a windowed
// run's adds what its frames cost, so any player can measure the game on their machine.
struct RunReport {
  struct FrameCost {
    int64_t frames = 0;  // counted
    double medianMs = 0, p95Ms = 0, p99Ms = 0, worstMs = 0;
    int64_t slowFrames = 0;                                           // over 33 ms
    double overdrawWorld = 0, overdrawParticles = 0, overdrawUi = 0;  // means, in screens
    double overdrawWorst = 0;                                         // the largest total of a frame
    double firstFrameMs = 0;  // from the program's start to the end of the first frame's swap
  };
  static std::string Build(engine::Scene& scene, int64_t framesRun, const FrameCost* window = nullptr);
  // Through a temporary file, replacing only a regular file or nothing; false, with
  // `error` set, when the file could not be written.
  static bool Write(const std::string& path, const std::string& json, std::string& error);
};
