#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
class GameManager;
class Player;
class ResourceManager;
class StageManager;
class UIManager;
}  // namespace game

// Watches a headless game after every frame and writes down what a designer asks of it:
// each game's stages, its hits and what fired them, how long each stage took, and the
// coins it earned. It only reads the scene; nothing it does reaches play.
class GameTally {
public:
  static constexpr float kFrameSeconds = 1.0f / 30.0f;
  static constexpr float kStrikeReach = 4.0f;  // units from the chest: a bomb's blast, with room

  struct Hit {
    int stage = 0;
    std::string cause;  // the weapon of the bullet that struck: "RED" .. "BOMB", "BOSS", "unknown"
  };
  struct Clear {
    int stage = 0;
    double seconds = 0;  // of play, from the stage's start (or the game's) to the boss's end
  };
  struct Game {
    int startStage = 0;
    int endStage = 0;
    int64_t frames = 0;       // from the start press to the result screen
    int64_t points = 0;       // at its end, before the stage multiplier
    int64_t coinsEarned = 0;  // credited after it ended
    bool ended = false;       // the result screen came up (else the run's time ran out)
    std::vector<Hit> hits;    // a revived hit and the last one alike
    std::vector<Clear> clears;
  };

  explicit GameTally(engine::Scene& scene) : scene_(scene) {}
  void AfterFrame();

  const std::vector<Game>& games() const { return games_; }
  int highestStage() const { return highestStage_; }

private:
  struct Seen {
    bool active = false;
    float distance = 0;  // from the chest
  };
  bool Bind();
  void WatchBullets();
  std::string Killer() const;

  engine::Scene& scene_;
  game::GameManager* gm_ = nullptr;
  game::StageManager* stage_ = nullptr;
  game::ResourceManager* resources_ = nullptr;
  game::UIManager* ui_ = nullptr;
  std::vector<Game> games_;
  std::vector<Seen> bullets_, lastBullets_;
  bool open_ = false;  // a game is on: started, and its result screen not up yet
  bool wasDead_ = false;
  int lastStage_ = 0;
  int64_t stageFrames_ = 0;
  int64_t lastCoins_ = 0;
  int highestStage_ = 0;
};
