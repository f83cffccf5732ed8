#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "app/Attention.h"
#include "app/BotProfile.h"
#include "app/Thumb.h"
#include "engine/app/Random.h"
#include "engine/input/Input.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
class GameManager;
class HouseAdView;
class Player;
class ResourceManager;
class UIConsent;
class UIManager;
}  // namespace game

// The built-in player for headless runs and demos (`--autoplay`). It looks at the scene as
// a person would, the screens that are up, the bullets in flight, the shield and the
// battery bar, and acts only through the pointer: it presses the buttons of the screens it
// finds, holds a finger down in the play area to raise the shield when a bullet is about to
// arrive, drags it towards that bullet, and lifts it to let the battery recover when
// nothing threatens. Everything it decides comes from the scene, so a seeded run plays
// the same way every time. A profile other than perfect makes it play like a person (see
// BotProfile): it sees only the screen, a moment late, notices each bullet after a
// reaction time, misses some, lapses, and turns the stick with a thumb's speed and
// spread; its slips come from a random source of its own, seeded with the run, so they
// never shift the game's draws.
class Autoplay : public engine::InputSource {
public:
  // Frames are counted at the game's 30 frames a second.
  struct Tuning {
    float raiseAheadFrames = 2.5f;  // raise this many frames before a bullet from ahead lands
    float raiseTurnFrames = 3.5f;   // ... and before one the shield must turn to
    float emptyFrames = 1.5f;       // ... and on an empty battery, which holds it up for a frame
    float holdFrames = 4.5f;        // keep it up while a bullet lands within this many frames
    float aheadCone = 35.0f;        // degrees off straight ahead that the unturned shield covers
    float coverHalfAngle = 38.0f;   // degrees either side of its facing that the shield covers
    float reach = 1.6f;             // units from the chest at which a bullet meets the shield
    float stickTravel = 0.9f;       // of the joystick's radius; under 1, so the ring never drags along
    int resultFrames = 45;          // frames spent reading the result screen before retrying
    int buttonGapFrames = 6;        // frames between two button presses
    bool acceptRevive = true;       // watch the ad when a revive is offered, else skip it
    int watchTries = 2;             // presses of "watch" per offer before skipping instead
  };

  explicit Autoplay(engine::Scene& scene, Tuning tuning, BotProfile profile = BotProfile(), uint64_t seed = 1);
  explicit Autoplay(engine::Scene& scene) : Autoplay(scene, Tuning()) {}
  // Its attention and thumb hold on to its own profile.
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  void Poll(engine::Input& input) override;

  // Polled first each frame when set (a window's events, in a demo), so the bot plays on
  // top of whatever the device reports.
  engine::InputSource* passThrough = nullptr;

  // What it has done so far.
  struct Stats {
    int64_t startPresses = 0;
    int64_t retryPresses = 0;
    int64_t otherPresses = 0;  // tutorial taps, skips, resumes...
    int64_t raises = 0;
    int64_t lowers = 0;
    int64_t framesHeld = 0;
    int64_t watchPresses = 0;  // revive offers taken up
    int64_t adCloses = 0;      // full-screen ads closed
    int64_t upgradesBought = 0;
  };
  const Stats& stats() const { return stats_; }
  bool holdingShield() const { return holding_; }
  // The stick offset it holds, in joystick radii (0 when not holding).
  glm::vec2 stick() const { return stick_; }
  const BotProfile& profile() const { return profile_; }

private:
  static constexpr int HISTORY = 8;  // frames of positions kept: the longest perception delay, and one
  struct Track {
    float distance = 0;  // from the chest, last frame
    bool seen = false;
    int age = 0;  // frames it has been in flight
    // What a person-like bot has of it: where it was on the last frames, and when it noticed it.
    std::array<glm::vec3, HISTORY> at{};
    int inView = 0;          // frames it has been on screen, as seen (lapses stop the count)
    int noticeAfter = -1;    // of those, until it is noticed; -1: not drawn yet
    int64_t noticedOn = -1;  // the bot's frame when it was noticed; -1: not yet
  };
  struct Threat {
    float frames = 0;   // until it reaches the shield
    float bearing = 0;  // degrees off straight ahead, to the right positive
    int index = 0;      // in the bullet parent
    int64_t noticedOn = 0;
  };

  bool Bind();
  // The dialogs that lie over every screen; true when one took this frame.
  bool Overlays(engine::Input& input);
  void AnswerRevive(engine::Input& input);
  // The screens between games, when the profile spends its coins: menu, upgrades, buy, home.
  bool Shop(engine::Input& input);
  void BuyCheapest(engine::Input& input);
  // The next raise's slips, drawn from the bot's own source (never for a flawless profile).
  void DrawSlips();
  float Spread(float deviation);
  bool Shown(const engine::SceneObject* screen) const;
  void Click(engine::Input& input, const engine::SceneObject* screen, const engine::Button* button, int64_t& counter);
  bool Tap(engine::Input& input, glm::vec2 at, int64_t& counter);
  void Play(engine::Input& input);
  void Lift(engine::Input& input);
  // The bullets coming at the chest, soonest first: every one at once for a flawless
  // profile, else those a person would have noticed on screen.
  void ScanThreats(glm::vec3 chest, glm::vec3 pivot, bool resumed);
  void ScanAsPerson(const engine::Input& input, glm::vec3 chest, glm::vec3 pivot, bool resumed);
  // Whether a point is inside the game camera's picture.
  bool OnScreen(const engine::Input& input, glm::vec3 at) const;
  // Keeps the `trackLimit` bullets noticed first (the rest wait for a free place).
  void KeepFollowed();
  // Where to face to cover the soonest bullet and as many of the next ones as fit.
  float AimBearing() const;
  float Battery() const;
  glm::vec2 PressPoint(const engine::Input& input) const;
  float StickRadiusPixels(const engine::Input& input) const;

  engine::Scene& scene_;
  Tuning tuning_;
  BotProfile profile_;
  engine::Random random_;
  Attention attention_;
  Thumb thumb_;
  int delayFrames_ = 0;  // how late a person-like bot sees the screen
  int64_t frame_ = 0;    // frames of play seen
  float extraHoldFrames_ = 0;
  float raiseSlip_ = 0;    // frames added to the next raise's lead (negative: late)
  int sinceNeeded_ = 0;    // frames held since a bullet last needed the shield
  bool wantShop_ = false;  // a game ended; visit the upgrade screen before the next
  game::UIManager* uiMaster = nullptr;
  game::ResourceManager* resources_ = nullptr;
  game::GameManager* gameMaster = nullptr;
  game::UIConsent* consent_ = nullptr;
  game::HouseAdView* adView_ = nullptr;
  int watchTries_ = 0;  // presses of "watch" during the offer on screen
  Stats stats_;

  // A button press in progress: released on the next frame where it went down.
  bool clicking_ = false;
  glm::vec2 clickAt_{0.0f};
  int cooldown_ = 0;
  int resultSeen_ = 0;                              // frames the result screen has been up
  const engine::SceneObject* pressedOn_ = nullptr;  // the screen whose button was pressed last
  int pressedFrames_ = 0;

  bool holding_ = false;
  glm::vec2 pressAt_{0.0f};
  glm::vec2 stick_{0.0f};
  int forcedDown_ = 0;         // frames the finger has been down with the shield not up
  std::vector<Track> tracks_;  // by child index of the bullet parent: the pools never reorder
  std::vector<Threat> threats_;
  bool wasHeld_ = false;  // play was held between two stages last frame
};
