#pragma once
#include <array>
#include <cstdint>

namespace engine {

// What frames cost, for a player or a benchmark to read: a histogram of frame times in
// steps of 0.05 ms up to one second (longer ones go in its last step; the worst is kept
// exactly), so a run of any length keeps a fixed 80 KB and adding a frame allocates nothing.
class FrameTimes {
public:
  static constexpr double kStepMs = 0.05;
  static constexpr int kSteps = 20000;
  static constexpr double kSlowMs = 33.0;  // a frame longer than this misses 30 a second

  void Add(double milliseconds);
  int64_t count() const { return count_; }
  // The time below which `share` (0..1) of the frames fall, to the step's upper edge
  // (the exact worst for the slowest frame); 0 without frames.
  double Percentile(double share) const;
  double median() const { return Percentile(0.5); }
  double worst() const { return worst_; }
  int64_t slowFrames() const { return slow_; }  // longer than kSlowMs

private:
  std::array<uint32_t, kSteps> steps_{};
  int64_t count_ = 0;
  int64_t slow_ = 0;
  double worst_ = 0;
};

}  // namespace engine
