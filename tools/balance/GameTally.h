#pragma once
#include <array>
#include <cstdint>
#include <map>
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
// coins it earned; how many bullets were on screen and what that cost; the stage at each
// minute; and soft-locks, where play goes on but can no longer get anywhere. It only reads
// the scene; nothing it does reaches play.
class GameTally {
public:
  static constexpr float kFrameSeconds = 1.0f / 30.0f;
  static constexpr float kStrikeReach = 4.0f;  // units from the chest: a bomb's blast, with room
  static constexpr int kFramesPerMinute = 1800;
  // A game whose stage and points have not moved for two minutes of play is stuck.
  static constexpr int64_t kFrozenFrames = 2 * kFramesPerMinute;
  // A boss fires a volley every 1.4 to 2.6 s (its walk and shooting clips, two frames more
  // for the state changes); one that is alive in running play and silent for three of its
  // longest intervals can no longer be beaten, since only its own shots hurt it.
  static constexpr float kBossIntervalSeconds = 2.7f;
  static constexpr int64_t kBossQuietFrames = static_cast<int64_t>(3 * kBossIntervalSeconds * 30.0f);
  static constexpr int kLoads = 9;  // bullets on screen counted 0 to 7, and 8 or more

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

  struct SoftLock {
    std::string kind;  // "frozen" (stage and points) or "silent boss"
    int stage = 0;
    int64_t frame = 0;  // of the session, when it was seen
  };
  // Frames of running play with n bullets coming on screen, and the hits taken with n on
  // screen the frame before (n capped at kLoads - 1).
  struct Load {
    std::array<int64_t, kLoads> frames{};
    std::array<int64_t, kLoads> hits{};
    std::map<int, std::pair<int64_t, int64_t>>
        byStage;  // stage: frames of running play, bullets on screen summed over them
  };

  explicit GameTally(engine::Scene& scene) : scene_(scene) {}
  void AfterFrame();

  const std::vector<Game>& games() const { return games_; }
  int highestStage() const { return highestStage_; }
  const std::vector<SoftLock>& softLocks() const { return softLocks_; }
  const Load& load() const { return load_; }
  // The highest stage reached by the end of each whole minute of the session.
  const std::vector<int>& stageByMinute() const { return stageByMinute_; }

private:
  struct Seen {
    bool active = false;
    float distance = 0;  // from the chest
  };
  bool Bind();
  void WatchBullets();
  bool OnScreen(const engine::SceneObject& bullet) const;
  bool BossFired() const;
  bool BossAlive() const;
  void WatchForSoftLocks(int stage, bool running);
  void Report(const char* kind, int stage);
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
  int64_t frame_ = 0;  // of the session
  int onScreen_ = 0, lastOnScreen_ = 0;
  Load load_;
  std::vector<int> stageByMinute_;
  std::vector<SoftLock> softLocks_;
  int frozenStage_ = 0;
  int64_t frozenPoints_ = -1, frozenFrames_ = 0, bossQuietFrames_ = 0;
  std::vector<bool> bossBullet_;  // by child index: a boss's bullet
};
