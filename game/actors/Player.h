#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/time/Task.h"
#include "game/core/Character.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Animator;
class Camera;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace game {

class Arena;
class Desolve;
class GameManager;
class Screens;
class UpgradeManager;

// The running character: runs the stage, turns running time into distance, calls the
// boss near the stage end, tints itself by the combo, dies when a bullet or rocket
// reaches its body (or opens the revive offer), and owns the immunity barrier. Carries
// the shield, the aim point and the spawn points as children of its template; the
// references below are template data.
class Player : public engine::Component, public Character, public TemplateParts {
public:
  static constexpr float RUN_SPEED = 7;               // world units per second
  static constexpr float BARRIER_CLOSING = 1.5f;      // seconds left when the barrier starts to close
  static constexpr float DEAD_PARTICLE_TIME = 0.75f;  // seconds, real time

  float score = 0;                   // copy of the game controller's distance run
  engine::Animator* anim = nullptr;  // flags "isDead", "isIdle", "isRun"
  engine::SceneObject* shield = nullptr;
  engine::SceneObject* particle = nullptr;      // the shield's glow
  engine::SceneObject* deadParticle = nullptr;  // shown while the character dies
  engine::SceneObject* meshPlayer = nullptr;    // the visible body
  engine::SceneObject* immuneObject = nullptr;  // the immunity barrier
  engine::Camera* cam = nullptr;                // the game camera; the one the camera mover drives when unset
  Desolve* desolve = nullptr;
  float Bduration = 0;                  // seconds of barrier left
  float Btimer = 7.5f;                  // kept for the templates; nothing reads it
  engine::Animator* barrier = nullptr;  // states "IdleBarrier" and "BigShield"
  bool isBarrier = false;
  bool isCounting = false;
  bool isCombo = false;  // kept for the templates; nothing reads it
  bool isDeath = false;
  bool isBoss = false;
  glm::vec3 vecCam{0.0f};                          // the character's resting position
  engine::MeshRenderer* materialChange = nullptr;  // follows the combo
  int32_t t = 0;                                   // index of the current character material
  GameManager* gameMaster = nullptr;               // taken when made

  void OnFirstWake() override;
  void Start() override;
  void Update() override;
  void ListRequiredParts(PartList& parts) override;
  void OnContactEnter(engine::SceneObject& other) override;

  void HideShield();
  // Back to the state of a fresh run: alive, no boss phase, shield and barrier down.
  // The character stays where it stands, so a new stage goes on over the tiles ahead.
  void ResetPlayer();
  bool BarrierUp() const override { return isBarrier; }
  void CallMeshPlayer() override;
  bool CallBarrier() override;
  void IdleBarrier();
  void BlinkingBarrier();
  void BarrierDuration();
  // Called by the death animation.
  void CallDead();
  engine::Task CallParticleDeadPlayer();
  void StopCallDead() override;
  void ResetForRevive();

  // combo 0..3 as it stands, then (combo - 1) mod 4: 4 -> 3, 5 -> 0, 8 -> 3.
  static int TintIndex(int combo) { return combo > 3 ? (combo - 1) % 4 : combo; }

private:
  void TakeScore();
  void SetFlag(const char* flag, bool value);
  void BarrierOff();
  void Die();

  UpgradeManager* upgrades_ = nullptr;  // taken when made
  Arena* arena_ = nullptr;
  Screens* screens_ = nullptr;  // taken at the start, once the scene has wired the controller
};

}  // namespace game
