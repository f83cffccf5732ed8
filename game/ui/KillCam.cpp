/*
 * Replays the pictures kept by the draw history up to a fatal hit. Play collects the shot's and
 * shooter's drawn objects and holds the game; the next Update calls Begin to choose the range, and
 * after that each Update advances the replay clock and composes a picture with rings. End, reached
 * by a key, the skip button or the clock, releases the hold, shows the revive offer where due and
 * restarts recording. Recording stays stopped during playback, so the picture indices remain
 * valid.
 */
#include "game/ui/KillCam.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/DrawHistory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/actors/Bullet.h"
#include "game/actors/Enemy.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsKeys.h"
#include "game/core/Wiring.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr glm::vec3 SHOT_COLOR{1.0f, 0.85f, 0.2f};
constexpr glm::vec3 SHOOTER_COLOR{1.0f, 0.25f, 0.3f};
constexpr size_t LATE_SHOT_FRAMES = 3;  // the shot may already be put away in the hit's own pictures

// A flat ring of unit outer radius in the x-y plane, seen from both sides.
engine::MeshPtr MakeRing() {
  constexpr int SEGMENTS = 40;
  constexpr float INNER = 0.82f;
  engine::Mesh ring;
  for (int i = 0; i < SEGMENTS; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / SEGMENTS;
    ring.positions.push_back({std::cos(a), std::sin(a), 0});
    ring.positions.push_back({INNER * std::cos(a), INNER * std::sin(a), 0});
  }
  for (uint32_t i = 0; i < SEGMENTS; ++i) {
    // Even vertices lie on the outer edge and odd ones on the inner. The modulo closes the ring:
    // segment 39 joins vertex 78 to vertex 0.
    const uint32_t o = 2 * i, n = 2 * ((i + 1) % SEGMENTS);
    // Two triangles fill the segment and two more repeat it with opposite winding, which makes it
    // visible from behind.
    for (const uint32_t index : {o, n, o + 1, n, n + 1, o + 1, o, o + 1, n, n, o + 1, n + 1})
      ring.indices.push_back(index);
  }
  ring.normals.assign(ring.positions.size(), {0, 0, -1});
  ring.RecalculateFlatNormals();
  return std::make_shared<const engine::Mesh>(std::move(ring));
}

}  // namespace

void KillCam::ListRequiredParts(PartList& parts) {
  parts.Required("overlay", overlay);
  parts.Required("skip", skip);
  parts.Required("progress", progress);
}

void KillCam::Start() {
  gameMaster = &Require<GameManager>();
  uiMaster = &Require<UIManager>();
  history_ = &scene().System<engine::DrawHistory>();
  on_ = watched && scene().settings().GetInt(SettingsKeys::SHOW_HOW_I_WAS_HIT, 1) != 0;
  shotParts_.reserve(32);
  shooterParts_.reserve(64);
  found_.reserve(64);
  const engine::DrawHistory::Limits& limits = history_->limits();
  // The extra MARKS items leave room for both rings on top of a full picture.
  shown_.Reserve(limits.views, limits.items + MARKS, limits.particles);
  ring_ = MakeRing();
  overlay->SetSwitchedOn(false);
  skip->onClick.AddListener([this] { Skip(); });
  if (on_) history_->Start();
}

void KillCam::SetOn(bool on) {
  scene().settings().SetInt(SettingsKeys::SHOW_HOW_I_WAS_HIT, on ? 1 : 0);
  on_ = watched && on;
  // Before Start there is no history yet; the choice is already stored, and Start reads it from
  // there.
  if (!history_) return;
  if (on_) {
    history_->Start();
  } else {
    history_->Stop();
    history_->Forget();
  }
}

// The output is cleared before the null check, so a missing shooter leaves an empty list rather
// than the parts of an earlier one.
void KillCam::Collect(engine::SceneObject* root, std::vector<const engine::SceneObject*>& out) {
  out.clear();
  if (!root) return;
  found_.clear();
  root->FindAllInTree<engine::MeshRenderer>(found_, true);
  for (const engine::MeshRenderer* r : found_) out.push_back(&r->object());
}

bool KillCam::Play(engine::SceneObject& shot) {
  if (!on_ || state_ != State::Idle || !history_ || history_->size() == 0) return false;
  Collect(&shot, shotParts_);
  // A bullet knows the aim point it left from; the ring goes round the whole robot.
  engine::SceneObject* shooter = nullptr;
  if (const auto* bullet = shot.Find<Bullet>()) shooter = bullet->shooter.get();
  // Climbs from the aim point to the nearest ancestor that is an Enemy. If there is none, the aim
  // point itself is used; without a bullet or shooter the replay runs with no shooter ring.
  for (engine::SceneObject* o = shooter; o; o = o->parent())
    if (o->Find<Enemy>()) {
      shooter = o;
      break;
    }
  Collect(shooter, shooterParts_);

  // Begin is left to the next Update, so the picture of the hit can still be recorded as the last
  // one.
  state_ = State::Waiting;  // the hit's own frame is still to be kept
  scene().time.held = true;
  // The revive offer waits behind the replay, so that no key meant for the replay reaches it.
  engine::SceneObject* offer = uiMaster->rewardAds;
  // Remembers whether the offer was showing, so End knows to put it back.
  rewardHidden_ = offer && offer->switchedOn();
  if (rewardHidden_) offer->SetSwitchedOn(false);
  overlay->SetSwitchedOn(true);
  return true;
}

bool KillCam::Shows(const engine::DrawList& frame, const std::vector<const engine::SceneObject*>& parts) const {
  for (const engine::DrawList::Item& item : frame.items)
    if (std::find(parts.begin(), parts.end(), item.source.get()) != parts.end()) return true;
  return false;
}

void KillCam::Begin() {
  history_->Stop();
  // Relies on Play having refused an empty history; n - 1 would wrap around at zero.
  const size_t n = history_->size();
  hitTime_ = history_->at(n - 1).time;
  // Skips to the first picture within the last three seconds: for a hit at 20.0 that is the first
  // from 17.0 on. A shorter history starts at its oldest picture.
  index_ = 0;
  while (index_ + 1 < n && history_->at(index_).time < hitTime_ - SECONDS - 1e-6) ++index_;
  clock_ = history_->at(index_).time;
  held_ = 0;
  // The shot's flight: the pictures that show it, back from the hit. A pooled bullet
  // shows a gap before it was handed out, so an earlier flight of the same object is
  // not ringed.
  size_t last = n - 1;
  for (size_t skipped = 0; last > 0 && skipped < LATE_SHOT_FRAMES && !Shows(history_->at(last), shotParts_); ++skipped)
    --last;
  // No index reaches n, so the shot gets no ring unless a flight is found below.
  shotFrom_ = n;  // none
  if (Shows(history_->at(last), shotParts_)) {
    // If pictures 0 to 99 show the shot in 40 to 97, last has stepped back from 99 to 97 and this
    // walks down to 40.
    shotFrom_ = last;
    while (shotFrom_ > 0 && Shows(history_->at(shotFrom_ - 1), shotParts_)) --shotFrom_;
  }
  shotTo_ = last;
  state_ = State::Playing;
}

void KillCam::Update() {
  if (state_ == State::Idle) {
    // A new run (or a revive) starts its own story: nothing from before it is shown.
    const bool started = gameMaster->isGameStarted();
    if (started && !wasStarted_ && history_) history_->Forget();
    wasStarted_ = started;
    return;
  }
  if (state_ == State::Waiting) Begin();
  if (KeyPressed()) {
    End();
    return;
  }
  const engine::Input& input = scene().System<engine::Input>();
  // Uses real time, because the game's own clock is held. In the background it passes zero, so the
  // replay waits for the player.
  Advance(input.inBackground() ? 0.0f : scene().time.realDeltaTime);
  // Advance may have ended the replay; composing then would set the shown picture again after End
  // cleared it.
  if (state_ == State::Playing) Compose();
}

void KillCam::Advance(float realSeconds) {
  const size_t n = history_->size();
  // At half speed, three seconds of game time take six real seconds, plus the hold on the last
  // picture.
  clock_ += static_cast<double>(realSeconds * SPEED);
  while (index_ + 1 < n && history_->at(index_ + 1).time <= clock_ + 1e-9) ++index_;
  const double start = history_->at(0).time < hitTime_ - SECONDS ? hitTime_ - SECONDS : history_->at(0).time;
  // With a start of 17 and a hit at 20, a clock of 18.5 gives 0.5. A history with no length fills
  // the bar instead of dividing by zero.
  progress->SetValue(hitTime_ > start ? static_cast<float>((clock_ - start) / (hitTime_ - start)) : 1.0f);
  // The hold begins only once the last picture is up and the clock has reached the hit.
  if (index_ + 1 < n || clock_ < hitTime_) return;
  held_ += realSeconds;
  if (held_ >= HOLD) End();
}

// The first pass averages the parts' positions for the centre; the second grows the radius to
// cover the farthest part. Returns false when no part is in this picture.
bool KillCam::Mark(const std::vector<const engine::SceneObject*>& parts, glm::vec3 color) {
  glm::vec3 centre{0.0f};
  int count = 0;
  for (const engine::DrawList::Item& item : shown_.items)
    if (std::find(parts.begin(), parts.end(), item.source.get()) != parts.end()) {
      centre += glm::vec3(item.model[3]);
      ++count;
    }
  if (count == 0) return false;
  centre /= static_cast<float>(count);
  float radius = 0.6f;
  for (const engine::DrawList::Item& item : shown_.items)
    if (std::find(parts.begin(), parts.end(), item.source.get()) != parts.end()) {
      // The longest axis of the matrix is the part's largest scale. A single part at scale 1 gives
      // a radius of 0.6, drawn at 0.69 after the margin below.
      const float size = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                   glm::length(glm::vec3(item.model[2]))});
      radius = std::max(radius, glm::length(glm::vec3(item.model[3]) - centre) + 0.6f * size);
    }
  // Facing the main view, just in front of what it rings, so the ring is never hidden.
  const engine::DrawList::View view = shown_.views.empty() ? engine::DrawList::View{} : shown_.views.front();
  glm::mat4 model = glm::translate(glm::mat4(1.0f), centre - view.forward * radius);
  // Maps the ring's flat x-y plane onto the view's right and up directions, so it appears as a
  // circle.
  model = model * glm::mat4(glm::mat3(view.right, view.up, view.forward));
  model = glm::scale(model, glm::vec3(radius * 1.15f));
  engine::Material look;
  look.color = color * 0.2f;
  look.emissive = color;
  return shown_.Add({ring_, model, look, {}});
}

// Works on a copy, so the rings never end up in the kept pictures. The shot is ringed only within
// the flight Begin found, while the shooter is ringed wherever it was drawn.
void KillCam::Compose() {
  shown_.CopyFrom(history_->at(index_));
  shotMarked_ = index_ >= shotFrom_ && index_ <= shotTo_ && Mark(shotParts_, SHOT_COLOR);
  shooterMarked_ = Mark(shooterParts_, SHOOTER_COLOR);
  history_->shown = &shown_;
}

bool KillCam::KeyPressed() const {
  const engine::Input& input = scene().System<engine::Input>();
  if (!input.keyPressed().empty() || !input.padButtonPressed().empty() || input.GetBackKeyDown()) return true;
  for (int c = 0; c < static_cast<int>(engine::Input::Command::Count); ++c)
    if (input.GetCommandDown(static_cast<engine::Input::Command>(c))) return true;
  return false;
}

void KillCam::Skip() {
  // Without this check a late click would run End while idle and wipe the history being recorded.
  if (state_ != State::Idle) End();
}

void KillCam::End() {
  state_ = State::Idle;
  scene().time.held = false;
  if (history_) {
    history_->shown = nullptr;
    // Drops the replayed pictures before recording restarts, so a later replay cannot run back
    // into this one.
    history_->Forget();
    if (on_) history_->Start();
  }
  // The offer is also shown if the game is in its offer phase, even when Play found nothing to
  // hide.
  const bool offered = gameMaster->phaseUnderPause() == Phase::ReviveOffer;
  if ((rewardHidden_ || offered) && uiMaster->rewardAds) uiMaster->rewardAds->SetSwitchedOn(true);
  rewardHidden_ = false;
  overlay->SetSwitchedOn(false);
}

// Destroyed in mid-replay, it must release the held clock and clear the pointer to its own shown_,
// which would otherwise dangle. The history is looked up again because it may already be gone.
void KillCam::OnDestroy() {
  if (state_ == State::Idle) return;
  scene().time.held = false;
  if (auto* history = scene().FindSystem<engine::DrawHistory>()) history->shown = nullptr;
}

}  // namespace game
