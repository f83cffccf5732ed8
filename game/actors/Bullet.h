#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/actors/IPooledObject.h"

namespace engine {
class SceneObject;
}

namespace game {

// A projectile: homes on the player's aim point and, once deflected by the shield,
// flies back to the robot that fired it. Handed out by the bullet pools.
class Bullet : public engine::Component, public IPooledObject {
public:
  static constexpr float OUTBOUND_SPEED = 20;  // units per second, flying at the player

  // The aim point of the robot that fired this bullet. A weak handle: robots outlive
  // bullets in play, but a handle never dangles whatever the content does.
  engine::Ref<engine::SceneObject> shooter;
  float speed = OUTBOUND_SPEED;             // units per second
  bool goDestroy = true;                    // outbound, harmful to the player
  bool isDeflect = true;                    // the shield may still deflect it
  engine::SceneObject* bombArea = nullptr;  // blast shown on a robot hit; template data

  void OnEnable() override;
  void OnObjectSpawn() override;
  void SetSource(engine::SceneObject* source);
};

}  // namespace game
