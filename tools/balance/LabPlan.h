#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/BotProfile.h"

// What the lab is asked to play: each "PROFILE×SEEDS×MINUTES" (an x will do for ×), e.g.
// "casual×8×15": the casual bot on seeds 1 to 8, fifteen minutes of game time each.
struct LabPlan {
  struct Batch {
    BotProfile profile;
    int seeds = 0;
    double minutes = 0;
  };
  std::vector<Batch> batches;

  // False, with `error` saying what was wrong, for text of another shape.
  bool Add(const std::string& text, std::string& error);
  int sessions() const;
};
