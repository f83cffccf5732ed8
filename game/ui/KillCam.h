#pragma once
#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
class DrawHistory;
class MeshRenderer;
class SceneObject;
class Slider;
}  // namespace engine

namespace game {

class GameManager;
class UIManager;

// "Why did I die": when the character is hit, the last seconds of what was drawn play
// again at half speed with the fatal shot and the robot that fired it ringed, before the
// revive offer or the result screen. It shows kept pictures and never re-runs the game:
// the game is held (its clocks stand still, so no wait comes due and nothing moves) from
// the frame after the hit until the replay ends, and then goes on exactly as it would have
// without it. The skip button, any key or the back key end it at once. Whether it plays
// is the player's option, stored in the settings store and on until they turn it off.
class KillCam : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  static constexpr float SECONDS = 3.0f;  // game time shown again
  static constexpr float SPEED = 0.5f;    // of real time
  static constexpr float HOLD = 0.6f;     // real seconds on the fatal picture before it ends
  static constexpr size_t MARKS = 2;      // the shot's ring and the shooter's

  // Whether someone watches this run (a window): headless runs never replay a hit, so the
  // option counts only when set. The app sets it; a replay takes it from the recording.
  bool watched = false;
  engine::SceneObject* overlay = nullptr;  // shown while it plays; template data
  engine::Button* skip = nullptr;
  engine::Slider* progress = nullptr;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool on() const { return on_; }  // watched, and the option on
  void SetOn(bool on);             // stored at once
  // The character was just hit by `shot`: from the next frame the game is held and the
  // last seconds play again. False, with nothing held, when it is off or has nothing to show.
  bool Play(engine::SceneObject& shot);
  void Skip();
  bool isPlaying() const { return state_ != State::Idle; }
  // What it shows now (valid while playing): the kept picture and the rings.
  const engine::DrawList& shown() const { return shown_; }
  // Which kept picture shows now, 0 the oldest.
  size_t shownIndex() const { return index_; }
  bool shotMarked() const { return shotMarked_; }
  bool shooterMarked() const { return shooterMarked_; }

private:
  enum class State { Idle, Waiting, Playing };
  GameManager* gameMaster = nullptr;  // both taken at the start
  UIManager* uiMaster = nullptr;
  void Begin();
  void Advance(float realSeconds);
  void Compose();
  bool Mark(const std::vector<const engine::SceneObject*>& parts, glm::vec3 color);
  void End();
  void Collect(engine::SceneObject* root, std::vector<const engine::SceneObject*>& out);
  bool Shows(const engine::DrawList& frame, const std::vector<const engine::SceneObject*>& parts) const;
  bool KeyPressed() const;

  engine::DrawHistory* history_ = nullptr;
  bool on_ = false;
  State state_ = State::Idle;
  size_t index_ = 0;
  size_t shotFrom_ = 0;  // the kept pictures of the fatal shot's flight
  size_t shotTo_ = 0;
  bool wasStarted_ = false;
  double clock_ = 0;  // game time of the replay
  double hitTime_ = 0;
  float held_ = 0;  // real seconds on the last picture
  bool rewardHidden_ = false;
  bool shotMarked_ = false;
  bool shooterMarked_ = false;
  std::vector<const engine::SceneObject*> shotParts_;
  std::vector<const engine::SceneObject*> shooterParts_;
  std::vector<engine::MeshRenderer*> found_;
  engine::DrawList shown_;
  engine::MeshPtr ring_;
};

}  // namespace game
