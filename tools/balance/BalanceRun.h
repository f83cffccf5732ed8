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

  // Where a session that met a soft-lock keeps its recording, in its data dir.
  static constexpr const char* kRecordingName = "soft-lock.bwr";

  // Plays it and returns what was seen, as one JSON object (see BalanceReport for the keys).
  // A session that met a soft-lock saves its recording (kRecordingName in the data dir)
  // and names it under "recording".
  std::string Play() const;

  // Plays a recording back headless with the lab watching (the content files of
  // `contentDir`, the installed ones when empty) and returns what was seen, as Play does;
  // false with `error` when it cannot be replayed.
  static bool Replay(const std::string& path, const std::string& contentDir, std::string& json, std::string& error);
};
