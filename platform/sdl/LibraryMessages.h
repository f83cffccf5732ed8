#pragma once
#include <string>

namespace platform {

// SDL and the ALSA library write their own complaints to stderr (eight lines of them when
// a machine has no sound card). While the game runs they go to the current scene's log at
// debug level instead, so the player reads the game's one line about it.
class LibraryMessages {
public:
  static void RouteToLog();
  static void Restore();
  // Keeps their lines from now on, from any thread, instead of logging them, for one line
  // that says what they were about; StopGathering returns them shortened ("" when there
  // were none).
  static void StartGathering();
  static std::string StopGathering();
};

}  // namespace platform
