#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/actors/Player.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/AdsReward.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeaveConfirmation.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIUpgrade.h"
#include "game/world/ResourceManager.h"

namespace {

// Where the finger goes down to raise the shield: the middle of the play area, low
// enough to leave the stick room in every direction and clear of the HUD's buttons.
constexpr glm::vec2 PRESS_POINT{0.5f, 0.4f};    // fractions of the screen
constexpr float FALLBACK_STICK_RADIUS = 0.15f;  // of the screen width, if the joystick cannot be measured
constexpr float CLOSING_EPSILON = 0.05f;        // units a frame: slower than this is not coming
constexpr int REPRESS_FRAMES = 90;              // a screen still up this long after its press is pressed again
// Units a frame a bullet held still closes in once play goes on: its 20 a second and the
// character's 7 a second towards it, at 30 frames a second.
constexpr float HELD_BULLET_CLOSING = 27.0f / 30.0f;
constexpr float FRAMES_PER_SECOND = 30.0f;
// Mixed into the run's seed, so the bot's slips and the game's draws never share a stream.
constexpr uint64_t SLIP_SEED_SALT = 0x9e3779b97f4a7c15ull;

template <class T>
T* ComponentOn(const engine::SceneObject* object) {
  return object ? object->Find<T>() : nullptr;
}

}  // namespace

Autoplay::Autoplay(engine::Scene& scene, Tuning tuning, BotProfile profile, uint64_t seed)
    : scene_(scene),
      tuning_(tuning),
      profile_(std::move(profile)),
      random_(seed ^ SLIP_SEED_SALT),
      attention_(profile_, random_),
      thumb_(profile_, attention_),
      delayFrames_(
          std::clamp(static_cast<int>(std::lround(profile_.perceptionSeconds * FRAMES_PER_SECOND)), 0, HISTORY - 2)),
      extraHoldFrames_(profile_.extraHoldSeconds * FRAMES_PER_SECOND) {
  DrawSlips();
}

float Autoplay::Spread(float deviation) {
  if (deviation == 0) return 0;
  // The sum of three uniform draws: bell-shaped, bounded, and our own mapping.
  const float sum = random_.value() + random_.value() + random_.value();
  return (sum - 1.5f) * 2.0f * deviation;
}

void Autoplay::DrawSlips() {
  if (profile_.flawless()) return;
  raiseSlip_ = (profile_.raiseMarginSeconds + Spread(profile_.timingErrorSeconds)) * FRAMES_PER_SECOND;
}

bool Autoplay::Bind() {
  if (!uiMaster) uiMaster = scene_.FindComponent<game::UIManager>(true);
  if (!resources_) resources_ = scene_.FindComponent<game::ResourceManager>(true);
  if (!gameMaster) gameMaster = scene_.FindComponent<game::GameManager>(true);
  if (!consent_) consent_ = scene_.FindComponent<game::UIConsent>(true);
  if (!adView_) adView_ = scene_.FindComponent<game::HouseAdView>(true);
  return uiMaster && resources_;
}

bool Autoplay::Overlays(engine::Input& input) {
  // An ad on screen: watch it to the end, as the reward needs, then close it.
  if (adView_ && adView_->fullScreenShown()) {
    Lift(input);
    const engine::HouseAdNetwork* house = adView_->network();
    if (house && house->presentation().closable() && adView_->closeShown())
      Click(input, adView_->fullScreen, adView_->closeButton, stats_.adCloses);
    return true;
  }
  if (consent_ && consent_->isOpen()) {
    Lift(input);
    Click(input, consent_->dialog, consent_->confirm, stats_.otherPresses);
    return true;
  }
  return false;
}

void Autoplay::AnswerRevive(engine::Input& input) {
  auto* reward = ComponentOn<game::AdsReward>(uiMaster->rewardAds);
  if (!reward) return;
  // A watch press that showed nothing (the ad failed) is tried once more, then skipped.
  if (tuning_.acceptRevive && watchTries_ < tuning_.watchTries) {
    const int64_t before = stats_.watchPresses;
    Click(input, uiMaster->rewardAds, reward->watchAds, stats_.watchPresses);
    if (stats_.watchPresses != before) ++watchTries_;
    return;
  }
  Click(input, uiMaster->rewardAds, reward->skipAds, stats_.otherPresses);
}

bool Autoplay::Shown(const engine::SceneObject* screen) const { return screen && screen->liveInTree(); }

void Autoplay::Poll(engine::Input& input) {
  if (passThrough) passThrough->Poll(input);
  if (!Bind() || !uiMaster->boot->finished()) return;

  // A button press lifts on the next frame, where it went down: that completes the click.
  if (clicking_) {
    input.ReleasePointer(clickAt_);
    clicking_ = false;
    cooldown_ = tuning_.buttonGapFrames;
    return;
  }
  if (cooldown_ > 0) --cooldown_;

  if (!Shown(uiMaster->resultScreen)) resultSeen_ = 0;
  // One press per showing of a screen: its button starts a transition that keeps the
  // screen up a while (a fade), and pressing again would start it twice. A press that
  // did nothing is tried again after a while.
  if (pressedOn_ && (!Shown(pressedOn_) || ++pressedFrames_ > REPRESS_FRAMES)) pressedOn_ = nullptr;

  // What lies over every screen first, dialogs over play next; then the screens
  // between games; then play itself.
  if (Overlays(input)) return;
  if (!Shown(uiMaster->rewardAds)) watchTries_ = 0;
  if (Shown(uiMaster->rewardAds)) {
    Lift(input);
    AnswerRevive(input);
    return;
  }
  if (Shown(uiMaster->pauseScreen)) {
    Lift(input);
    if (auto* pause = ComponentOn<game::UIPause>(uiMaster->pauseScreen))
      Click(input, uiMaster->pauseScreen, pause->resume, stats_.otherPresses);
    return;
  }
  if (Shown(uiMaster->resultScreen)) {
    Lift(input);
    // Give the count-up time to show the score, as a person reads it.
    if (++resultSeen_ < tuning_.resultFrames) return;
    auto* result = ComponentOn<game::UIResult>(uiMaster->resultScreen);
    if (!result) return;
    if (!profile_.buysUpgrades) {
      Click(input, uiMaster->resultScreen, result->retry, stats_.retryPresses);
      return;
    }
    const int64_t before = stats_.retryPresses;
    Click(input, uiMaster->resultScreen, result->backToMenu, stats_.retryPresses);
    if (stats_.retryPresses != before) wantShop_ = true;
    return;
  }
  if (Shown(uiMaster->leaveConfirmation)) {
    Lift(input);
    if (auto* leave = ComponentOn<game::UILeaveConfirmation>(uiMaster->leaveConfirmation))
      Click(input, uiMaster->leaveConfirmation, leave->no, stats_.otherPresses);
    return;
  }
  if (Shown(uiMaster->tutorialScreen)) {
    Lift(input);
    if (cooldown_ == 0 && pressedOn_ != uiMaster->tutorialScreen &&
        Tap(input, input.screenSize * 0.5f, stats_.otherPresses)) {
      pressedOn_ = uiMaster->tutorialScreen;
      pressedFrames_ = 0;
    }
    return;
  }
  if (Shop(input)) return;
  if (Shown(uiMaster->upgradeScreen)) {
    Lift(input);
    if (auto* upgrade = ComponentOn<game::UIUpgrade>(uiMaster->upgradeScreen))
      Click(input, uiMaster->upgradeScreen, upgrade->homeButton, stats_.otherPresses);
    return;
  }
  if (Shown(uiMaster->mainMenu)) {
    Lift(input);
    if (auto* menu = ComponentOn<game::UIMainMenu>(uiMaster->mainMenu))
      Click(input, uiMaster->mainMenu, menu->startButton, stats_.startPresses);
    return;
  }
  if (Shown(uiMaster->inGame) && !Shown(uiMaster->fadeScreen)) {
    Play(input);
    return;
  }
  Lift(input);  // a fade or a screen it does not know: hands off
}

bool Autoplay::Shop(engine::Input& input) {
  if (!wantShop_) return false;
  if (Shown(uiMaster->upgradeScreen)) {
    Lift(input);
    BuyCheapest(input);
    return true;
  }
  if (Shown(uiMaster->mainMenu)) {
    Lift(input);
    auto* menu = ComponentOn<game::UIMainMenu>(uiMaster->mainMenu);
    if (!menu || !menu->upgradeButton || !menu->upgradeButton->isLiveAndEnabled()) {
      wantShop_ = false;  // no way to the shop from here: play on
      return false;
    }
    Click(input, uiMaster->mainMenu, menu->upgradeButton, stats_.otherPresses);
    return true;
  }
  return false;
}

void Autoplay::BuyCheapest(engine::Input& input) {
  auto* screen = ComponentOn<game::UIUpgrade>(uiMaster->upgradeScreen);
  const game::UpgradeManager* up = uiMaster->upgradeManager;
  if (!screen || !up || !gameMaster) return;
  // The prices a person reads off the screen; ties go to the first listed.
  struct Offer {
    engine::Button* button;
    int64_t price;
  };
  const Offer offers[] = {{screen->shieldCapacity, up->currCostSCapacity},
                          {screen->shieldRecover, up->currCostSRecover},
                          {screen->immuneDuration, up->currCostBDuration}};
  const Offer* cheapest = nullptr;
  for (const Offer& o : offers)
    if (o.button && o.button->takesPresses && o.price <= gameMaster->coin() && (!cheapest || o.price < cheapest->price))
      cheapest = &o;
  if (!cheapest) {
    wantShop_ = false;  // nothing affordable: home, where the plain flow presses start
    return;
  }
  const int64_t before = stats_.upgradesBought;
  Click(input, uiMaster->upgradeScreen, cheapest->button, stats_.upgradesBought);
  if (stats_.upgradesBought == before) return;
  // A purchase leaves the screen up: home may be pressed after the usual gap.
  pressedOn_ = nullptr;
  wantShop_ = false;
}

void Autoplay::Click(engine::Input& input, const engine::SceneObject* screen, const engine::Button* button,
                     int64_t& counter) {
  if (cooldown_ > 0 || pressedOn_ == screen || !button || !button->isLiveAndEnabled()) return;
  const auto* rect = button->Find<engine::UiRect>();
  if (!rect) return;
  if (!Tap(input, rect->screenRect().center(), counter)) return;
  pressedOn_ = screen;
  pressedFrames_ = 0;
}

bool Autoplay::Tap(engine::Input& input, glm::vec2 at, int64_t& counter) {
  if (holding_) return false;  // the shield's finger lifts first
  input.PressPointer(at);
  clicking_ = true;
  clickAt_ = at;
  ++counter;
  return true;
}

void Autoplay::Lift(engine::Input& input) {
  if (!holding_) return;
  input.ReleasePointer(pressAt_ + stick_ * StickRadiusPixels(input));
  holding_ = false;
  stick_ = {0.0f, 0.0f};
  forcedDown_ = 0;
  ++stats_.lowers;
}

glm::vec2 Autoplay::PressPoint(const engine::Input& input) const { return input.screenSize * PRESS_POINT; }

float Autoplay::StickRadiusPixels(const engine::Input& input) const {
  // The ring a person sees: the joystick's background, whose half width is the travel.
  if (uiMaster && uiMaster->joystick && uiMaster->joystick->background) {
    const float r = uiMaster->joystick->background->screenRect().width() * 0.5f;
    if (r > 1.0f) return r;
  }
  return input.screenSize.x * FALLBACK_STICK_RADIUS;
}

float Autoplay::Battery() const { return uiMaster && uiMaster->battery ? uiMaster->battery->value() : 1.0f; }

void Autoplay::ScanThreats(glm::vec3 chest, glm::vec3 pivot, bool resumed) {
  threats_.clear();
  const engine::SceneObject* parent = resources_->bulletParent;
  if (!parent) return;
  if (tracks_.size() < parent->childCount()) tracks_.resize(parent->childCount());
  for (size_t i = 0; i < parent->childCount(); ++i) {
    const engine::SceneObject* bullet = parent->Child(i);
    Track& track = tracks_[i];
    if (!bullet->liveInTree()) {
      track.seen = false;
      track.age = 0;
      continue;
    }
    ++track.age;
    const glm::vec3 at = bullet->transform.position();
    const float distance = glm::length(at - chest);
    // Coming at us: nearer than a frame ago. Its speed over that frame tells when it lands.
    float closing = track.seen ? track.distance - distance : 0.0f;
    track.distance = distance;
    track.seen = true;
    // Bullets hang still while play is held (between two stages); the moment it goes on
    // they come on at their usual speed, too fast to wait and see.
    if (resumed && std::abs(closing) < CLOSING_EPSILON) closing = HELD_BULLET_CLOSING;
    if (closing < CLOSING_EPSILON) continue;
    Threat threat;
    threat.frames = std::max(0.0f, distance - tuning_.reach) / closing;
    threat.bearing = glm::degrees(std::atan2(at.x - pivot.x, at.z - pivot.z));
    threat.index = static_cast<int>(i);
    threats_.push_back(threat);
  }
  // Soonest first; the pool order settles ties, so the choice never depends on memory.
  std::sort(threats_.begin(), threats_.end(), [](const Threat& a, const Threat& b) {
    return a.frames != b.frames ? a.frames < b.frames : a.index < b.index;
  });
}

bool Autoplay::OnScreen(const engine::Input& input, glm::vec3 at) const {
  const engine::Camera* camera = gameMaster && gameMaster->cam ? gameMaster->cam->Find<engine::Camera>() : nullptr;
  if (!camera) return true;  // no picture to go by: everything counts as seen
  const glm::vec3 p = camera->WorldToScreenPoint(at, input.screenSize);
  return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= input.screenSize.x && p.y <= input.screenSize.y;
}

void Autoplay::ScanAsPerson(const engine::Input& input, glm::vec3 chest, glm::vec3 pivot, bool resumed) {
  threats_.clear();
  const engine::SceneObject* parent = resources_->bulletParent;
  if (!parent) return;
  if (tracks_.size() < parent->childCount()) tracks_.resize(parent->childCount());
  const int slot = static_cast<int>(frame_ % HISTORY);
  auto seenAt = [&](const Track& t, int late) { return t.at[static_cast<size_t>((slot - late + HISTORY) % HISTORY)]; };
  // First what is on screen, as the eye has it now: the picture of delayFrames_ ago.
  int onScreen = 0;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    const engine::SceneObject* bullet = parent->Child(i);
    Track& track = tracks_[i];
    if (!bullet->liveInTree()) {
      track = Track();
      continue;
    }
    track.at[static_cast<size_t>(slot)] = bullet->transform.position();
    ++track.age;
    const bool visible = track.age > delayFrames_ + 1 && OnScreen(input, seenAt(track, delayFrames_));
    if (!visible) {
      if (track.noticedOn < 0) track.noticeAfter = -1, track.inView = 0;
      continue;
    }
    ++onScreen;
    if (!attention_.lapsing()) ++track.inView;
  }
  for (size_t i = 0; i < parent->childCount(); ++i) {
    Track& track = tracks_[i];
    if (track.age <= delayFrames_ + 1 || (track.inView == 0 && track.noticedOn < 0)) continue;
    if (track.noticeAfter < 0) track.noticeAfter = attention_.NoticeFrames(onScreen);
    if (track.noticedOn < 0 && track.inView > track.noticeAfter) track.noticedOn = frame_;
    if (track.noticedOn < 0) continue;
    // Carried on from the picture at the speed it was seen closing in.
    const float then = glm::length(seenAt(track, delayFrames_) - chest);
    float closing = glm::length(seenAt(track, delayFrames_ + 1) - chest) - then;
    if (resumed && std::abs(closing) < CLOSING_EPSILON) closing = HELD_BULLET_CLOSING;
    if (closing < CLOSING_EPSILON) continue;
    const glm::vec3 at = seenAt(track, delayFrames_);
    Threat threat;
    threat.frames = std::max(0.0f, then - tuning_.reach) / closing - static_cast<float>(delayFrames_);
    threat.bearing = glm::degrees(std::atan2(at.x - pivot.x, at.z - pivot.z));
    threat.index = static_cast<int>(i);
    threat.noticedOn = track.noticedOn;
    threats_.push_back(threat);
  }
  KeepFollowed();
  std::sort(threats_.begin(), threats_.end(), [](const Threat& a, const Threat& b) {
    return a.frames != b.frames ? a.frames < b.frames : a.index < b.index;
  });
}

void Autoplay::KeepFollowed() {
  const auto limit = static_cast<size_t>(profile_.trackLimit);
  if (limit == 0 || threats_.size() <= limit) return;
  std::sort(threats_.begin(), threats_.end(), [](const Threat& a, const Threat& b) {
    return a.noticedOn != b.noticedOn ? a.noticedOn < b.noticedOn : a.index < b.index;
  });
  threats_.resize(limit);
}

float Autoplay::AimBearing() const {
  // Widen the arc from the soonest bullet to each next one while the shield can still
  // cover them all, and face the middle of it.
  float low = threats_.front().bearing, high = low;
  for (const Threat& t : threats_) {
    if (t.frames > tuning_.holdFrames + 1.0f) break;
    const float newLow = std::min(low, t.bearing), newHigh = std::max(high, t.bearing);
    if (newHigh - newLow > 2.0f * tuning_.coverHalfAngle) break;
    low = newLow;
    high = newHigh;
  }
  return (low + high) * 0.5f;
}

void Autoplay::Play(engine::Input& input) {
  game::Player* player = resources_->ply;
  const engine::SceneObject* body = resources_->player;
  if (!player || !body) return;
  const engine::SceneObject* shield = player->shield;
  // The shield turns about its holder; the chest is where the bullets aim.
  const glm::vec3 pivot = (shield && shield->parent() ? shield->parent() : body)->transform.position();
  const glm::vec3 chest =
      resources_->bulletTarget ? resources_->bulletTarget->transform.position() : body->transform.position();
  // The HUD hides its pause button while play is held between two stages.
  const engine::SceneObject* pauseButton =
      uiMaster->UIG && uiMaster->UIG->pauseButton ? &uiMaster->UIG->pauseButton->object() : nullptr;
  const bool held = pauseButton && !pauseButton->liveInTree();
  const bool resumed = wasHeld_ && !held;
  wasHeld_ = held;
  const bool person = !profile_.flawless();
  if (person) {
    attention_.Tick();
    ScanAsPerson(input, chest, pivot, resumed);
    ++frame_;
  } else {
    ScanThreats(chest, pivot, resumed);
  }
  if (held) {
    Lift(input);  // the shield does not answer while play is held
    return;
  }
  if (person && attention_.lapsing()) {  // elsewhere for a moment: the finger stays as it is
    if (holding_) ++stats_.framesHeld;
    return;
  }
  const bool found = !threats_.empty();
  const float soonest = found ? threats_.front().frames : 0.0f;
  float aim = found ? AimBearing() : 0.0f;

  if (holding_) {
    ++stats_.framesHeld;
    // Held but not up: the battery ran out and forced it down. Lift, so that a new press
    // can raise it again.
    const bool up = shield && shield->liveInTree();
    forcedDown_ = up ? 0 : forcedDown_ + 1;
    // Kept up a while after the danger has passed, as the profile's discipline allows.
    const bool needed = found && soonest <= tuning_.holdFrames;
    sinceNeeded_ = needed ? 0 : sinceNeeded_ + 1;
    if (static_cast<float>(sinceNeeded_) > extraHoldFrames_ || forcedDown_ > 1) {
      Lift(input);
      return;
    }
    if (!found) return;  // nothing to turn to: the stick stays where it is
    if (person) aim = thumb_.Follow(aim, soonest);
  } else {
    if (!found) return;
    // Every frame up costs charge, so the shield goes up at the last moment. It comes up
    // facing ahead and turns a frame later, so a bullet from the side needs a frame more;
    // on an empty battery a press holds it up for one frame only, facing ahead.
    float lead = std::abs(aim) <= tuning_.aheadCone ? tuning_.raiseAheadFrames : tuning_.raiseTurnFrames;
    if (Battery() <= 0.0f) lead = tuning_.emptyFrames;
    if (soonest > lead + raiseSlip_) return;
    pressAt_ = PressPoint(input);
    input.PressPointer(pressAt_);
    holding_ = true;
    stick_ = {0.0f, 0.0f};
    forcedDown_ = 0;
    sinceNeeded_ = 0;
    thumb_.Reset();
    ++stats_.raises;
    DrawSlips();  // this raise is made; the next one will slip its own way
    return;       // the stick appears where the finger went down; it is dragged from the next frame
  }

  // The stick's x turns the shield sideways and its y forwards, so pointing the stick along
  // the bearing on the ground turns the shield to face it.
  const float radians = glm::radians(aim);
  const glm::vec2 stick = glm::vec2(std::sin(radians), std::cos(radians)) * tuning_.stickTravel;
  if (glm::length(stick - stick_) < 1e-3f) return;
  stick_ = stick;
  input.MovePointer(pressAt_ + stick_ * StickRadiusPixels(input));
}
