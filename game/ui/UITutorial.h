#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

class GameManager;

// The one-off tutorial before the first game of a run: it starts the game on the first
// touch (or the shield or press key) or after 3 s.
class UITutorial : public engine::Component {
public:
  static constexpr float TIMEOUT = 3.0f;  // seconds
  void OnFirstWake() override;
  void OnWake() override;
  void Update() override;

private:
  GameManager* gameMaster = nullptr;
  float timer = 0;
  int64_t shownFrame_ = -1;  // the key press that opened it must not close it too
};

}  // namespace game
