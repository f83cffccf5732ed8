#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/replay/Recording.h"

namespace engine {

class Time;

// Plays a recording back through the input layer, frame by frame, and compares the
// game's state with the samples in it. The runner asks it for each frame's real length.
class ReplayInput : public InputSource {
public:
  struct Mismatch {
    int64_t frame = 0;  // the state after this frame differs
    std::string what;   // "score 12 -> 14, bullet-positions differ"
  };

  // `probe` may be null: then nothing is compared.
  ReplayInput(const Time& time, const Recording& recording, StateProbe* probe);

  void Poll(Input& input) override;
  // The real length of frame `frame`; frames are asked for in order.
  float FrameSeconds(int64_t frame);
  // Compares the state after the last frame; call once the last frame has run.
  void CheckEnd();

  bool finished() const;
  int64_t endFrame() const { return recording_.endFrame; }
  const std::optional<Mismatch>& firstMismatch() const { return mismatch_; }
  int checksCompared() const { return compared_; }

private:
  void CompareUpTo(int64_t frame);

  const Time& time_;
  const Recording& recording_;
  StateProbe* probe_;
  size_t nextEvent_ = 0;
  size_t nextSize_ = 0;
  size_t nextCheck_ = 0;
  size_t nextFrameTime_ = 0;
  float frameSeconds_ = Recording::kDefaultFrameSeconds;
  std::optional<Mismatch> mismatch_;
  int compared_ = 0;
};

}  // namespace engine
