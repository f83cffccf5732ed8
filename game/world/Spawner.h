#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace game {

class GameManager;
class StageManager;
class ResourceManager;

// One spawner slot, travelling with the player: while its object is active and it has
// been set up, it places one pooled robot of kind `c` every `timer` seconds of scaled
// time, on either side of the track.
class Spawner : public engine::Component {
public:
  // Robots stand on one side of the track or the other, never on it.
  static constexpr float LEFT_MIN_X = -10.5f;
  static constexpr float LEFT_MAX_X = -3.0f;
  static constexpr float RIGHT_MIN_X = 3.0f;
  static constexpr float RIGHT_MAX_X = 9.0f;

  ResourceManager* resourceMaster = nullptr;
  GameManager* gameMaster = nullptr;  // unset until the first Set: the slot does not tick
  StageManager* stageMaster = nullptr;
  float t = 0;              // scaled seconds since the last spawn
  float timer = 5;          // spawn interval, seconds
  int c = 0;                // enemy pool key
  glm::vec3 temp{1, 1, 1};  // scale of the dust shown at each spawn

  // The first timed spawn comes after half an interval, the later ones every interval.
  void Set(int weapon, float sec);
  void Spawn();
  void Update() override;
  void OnSleep() override;
};

}  // namespace game
