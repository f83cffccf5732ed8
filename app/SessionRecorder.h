#pragma once
#include <cstdint>
#include <string>

#include "app/GameStateProbe.h"
#include "engine/io/WriteStep.h"
#include "engine/replay/Recorder.h"

namespace engine {
class Scene;
}

// The recording of this run, kept in memory from the first frame: the seed, the build,
// the settings it started from and everything the input layer hears.
class SessionRecorder {
public:
  // Begins at once; make it after the settings are set and before the first frame.
  // `options` is the JSON of the run's PlayOptions.
  SessionRecorder(engine::Scene& scene, uint64_t seed, const std::string& options = "{}");
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  const engine::Recorder& recorder() const { return recorder_; }
  // The recording up to now as a complete file, closed with `reason`.
  std::string Finished(const std::string& reason) { return recorder_.Finished(reason); }
  // Writes it compressed to `path`.
  bool Save(const std::string& path, const std::string& reason, std::string& error, const engine::WriteStep& step = {});

private:
  engine::Scene& scene_;
  GameStateProbe probe_;
  engine::Recorder recorder_;
};
