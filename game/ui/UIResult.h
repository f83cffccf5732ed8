#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class ResourceManager;
class SoundManager;
class UIManager;

// The result screen after a lost game: counts the final score up, then leads back to
// the main menu or into a retry. The coins of a game are credited once, however often
// its buttons or the back key are pressed before the fade takes the screen away.
class UIResult : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  UIManager* uiMaster = nullptr;  // the managers, taken at the set-up
  GameManager* gameMaster = nullptr;
  engine::Text* score = nullptr;
  engine::Text* highScore = nullptr;
  engine::Button* backToMenu = nullptr;
  engine::Button* retry = nullptr;
  float scoreTemp = 0;
  float time = 1;  // from the scene: the count-up lasts about 1000 x time / 30 frames
  float scoreTest = 0;
  float mult1 = 0;
  float totalScoretest = 0;

  void StartInit();
  void MainMenuClick();
  void Retry();
  void OnWake() override;
  void OnSleep() override;
  void Update() override;

  int64_t FinalScore() const;

private:
  engine::Task CallMesh();
  SoundManager* sound_ = nullptr;
  ResourceManager* world_ = nullptr;
};

}  // namespace game
