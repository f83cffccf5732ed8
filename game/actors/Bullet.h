#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Task.h"
#include "game/actors/IPooledObject.h"

namespace engine {
class SceneObject;
}

namespace game {

class Arena;
class GameManager;
class Outcomes;

// A projectile: homes on the player's aim point and, once deflected by the shield,
// flies back to the robot that fired it, striking the first robot it touches. Handed
// out by the bullet pools; deflected bullets are the only thing that harms robots, so
// the combo, the points and the robot's damage of a deflection and of a hit start here.
// What a player sees, hears and feels of them is pushed to the frame's outcomes.
class Bullet : public engine::Component, public IPooledObject {
public:
  static constexpr float OUTBOUND_SPEED = 20;       // units per second, flying at the player
  static constexpr float DEFLECT_SPEED = 60;        // units per second, flying back
  static constexpr float ARRIVAL_DISTANCE = 0.01f;  // units from the shooter that count as arrived
  // The aim point of the robot that fired this bullet. A weak handle: robots outlive
  // bullets in play, but a handle never dangles whatever the content does.
  engine::Ref<engine::SceneObject> shooter;
  float speed = OUTBOUND_SPEED;             // units per second
  bool goDestroy = true;                    // outbound, harmful to the player
  bool isDeflect = true;                    // the shield may still deflect it
  engine::SceneObject* bombArea = nullptr;  // blast shown on a robot hit; template data

  void OnFirstWake() override;
  void OnWake() override;
  void OnSleep() override;
  void Update() override;
  void OnContactEnter(engine::SceneObject& other) override;

  void OnObjectSpawn() override;
  void SetSource(engine::SceneObject* source);
  // Puts the bullet away 0.6 s (game time) later. Nothing in the game starts it.
  engine::Task Deactivate();

private:
  bool ShooterGone() const;
  void Deflect(engine::SceneObject& shield);
  void HitPlayer(engine::SceneObject& player);
  void HitEnemy(engine::SceneObject& robot);

  GameManager* gameMaster = nullptr;
  Arena* arena_ = nullptr;  // none in a scene without a world, where no game runs
  Outcomes* outcomes_ = nullptr;
};

}  // namespace game
