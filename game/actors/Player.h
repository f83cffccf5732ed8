#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class GameManager;

// The running character: carries the shield, the immunity barrier, the aim point and
// the spawn points as children of its template. The child objects below are template data.
class Player : public engine::Component {
public:
  float score = 0;  // copy of the game controller's distance run
  engine::SceneObject* shield = nullptr;
  engine::SceneObject* particle = nullptr;      // the shield's glow
  engine::SceneObject* deadParticle = nullptr;  // shown while the character dies
  engine::SceneObject* meshPlayer = nullptr;    // the visible body
  engine::SceneObject* immuneObject = nullptr;  // the immunity barrier
  float Bduration = 0;                          // seconds of barrier left
  float Btimer = 7.5f;                          // kept for the templates; nothing reads it
  bool isBarrier = false;
  bool isCounting = false;
  bool isCombo = false;  // kept for the templates; nothing reads it
  bool isDeath = false;
  bool isBoss = false;
  glm::vec3 vecCam{0.0f};  // the character's resting position
  int32_t t = 0;           // index of the current character material
  GameManager* gameMaster = nullptr;

  static constexpr int BARRIER_COMBO = 10;  // deflections in a chain that raise the barrier

  void HideShield();
  // Back to the state of a fresh run: alive, no boss phase, shield and barrier down.
  // The character stays where it stands, so a new stage goes on over the tiles ahead.
  void ResetPlayer();
  void CallMeshPlayer();
  void CallBarrier();
  void StopCallDead();
  void ResetForRevive();

private:
  void TakeScore();
};

}  // namespace game
