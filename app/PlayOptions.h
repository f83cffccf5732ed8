#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/sdk/HouseAdNetwork.h"

namespace engine {
class Scene;
}

// The command-line choices that shape play itself (which ad network, and how the house
// one behaves), so a recording can carry them and a replay can set up the same run.
struct PlayOptions {
  std::string adNetwork = "house";  // or "none"
  engine::HouseAdNetwork::Config house;
  // Whether someone watches the run (a window), which lets a fatal hit play again when the
  // player's option is on; headless runs never do. Carried so that a replay of a game
  // holds it for as many frames.
  bool killCam = false;
  // By content file name, the fingerprint of the text the run played with: a replay that
  // reads other content plays differently. Empty in recordings made before it was kept.
  std::map<std::string, std::string> content;

  std::string ToJson() const;
  // False with `error` for text that is not an object; missing keys keep their defaults.
  static bool FromJson(std::string_view json, PlayOptions& out, std::string& error);

  // The house network follows the frame clock in lockstep everywhere, also in a window:
  // its answers then land on the same frames when the recording is replayed.
  void InstallAdNetwork(engine::Scene& scene, uint64_t seed) const;
  // Once the game is built.
  void InstallKillCam(engine::Scene& scene) const;
};
