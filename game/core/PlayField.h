#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class Character;

// What the flow of play asks of the world: its pools, its spawner slots and the
// character. The world implements it, so the controller and the stage manager drive play
// from the ground floor without knowing how the world is built.
class PlayField {
public:
  virtual void ResetPlayer() = 0;
  virtual void DespawnShots() = 0;  // every shot in play, the boss's included
  virtual void DeactivateSpawner() = 0;
  virtual void DespawnEnemy() = 0;
  virtual void DespawnBoss() = 0;
  virtual void SpawnBoss(int type) = 0;
  virtual void StartSpawner(int position, int weapon, float sec) = 0;

  // The character: its object (nullptr while the world has none), and what play asks of
  // it (a character that does nothing while the world has none).
  virtual engine::SceneObject* PlayerObject() = 0;
  virtual Character& PlayerCharacter() = 0;
  // The character alive again, and every actor left in play able to act as before the hit.
  virtual void ResetForRevive() = 0;

protected:
  ~PlayField() = default;
};

}  // namespace game
