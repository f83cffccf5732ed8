#pragma once
#include <cstdint>
#include <deque>

namespace engine {

// One seeded source per run. The generator and the mapping to ranges are our own
// (std distributions differ between standard libraries), so a seed replays the same
// run everywhere. Integer ranges exclude their top; float ranges include both ends.
class Random {
public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);

  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);
  float value();  // uniform in [0, 1], both ends included

  // Tests queue the results of the next draws; each draw takes the front value as its
  // result (truncated for an integer range) before the generator is used again.
  void Script(std::initializer_list<double> results) { scripted_.insert(scripted_.end(), results); }
  void ClearScript() { scripted_.clear(); }

private:
  uint64_t Next();
  double Unit();  // [0, 1] inclusive
  bool TakeScripted(double& out);

  uint64_t state_[4] = {};
  std::deque<double> scripted_;
};

}  // namespace engine
