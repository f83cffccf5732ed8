#pragma once
#include <cstdint>
#include <string>

#include "app/BotProfile.h"

// One headless session of the lab: a bot of one profile plays from fresh progress for a
// number of minutes of game time, retrying (and, as a buyer, shopping) between games.
struct BalanceRun {
  BotProfile profile;
  uint64_t seed = 1;
  double minutes = 15;
  std::string dataDir;     // fresh and empty: where the session keeps its progress
  std::string contentDir;  // the content files to play instead of the built-in ones; empty: built-in

  // Plays it and returns what was seen, as one JSON object (see BalanceReport for the keys).
  std::string Play() const;
};
