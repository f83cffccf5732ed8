#pragma once

namespace game {

// Waits between retries of a failing request: `first` seconds, doubling with each
// failure up to `cap`, each spread by up to `jitter` either way so that many devices
// failing together do not retry in step. A success starts the schedule again.
class RetryBackoff {
public:
  double first = 1.0;   // seconds
  double cap = 300.0;   // seconds
  double jitter = 0.2;  // share of the delay

  // The wait before the next try; `unit` is a uniform draw in [0, 1].
  double NextDelay(double unit);
  void Reset() { failures_ = 0; }
  int failures() const { return failures_; }

private:
  int failures_ = 0;
};

}  // namespace game
