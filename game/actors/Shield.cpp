#include "game/actors/Shield.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Outcomes.h"
#include "game/core/Screens.h"
#include "game/core/ShieldBattery.h"
#include "game/core/Wiring.h"

namespace game {

namespace {
glm::vec3 Linear(engine::Color32 c) { return glm::vec3(c.r, c.g, c.b) / 255.0f; }
}  // namespace

void Shield::ListRequiredParts(PartList& parts) {
  parts.Required("shield", shield);
  parts.Required("particleShield", particleShield);
  parts.Required("shieldRend", shieldRend);
}

void Shield::Start() {
  gameMaster = &Require<GameManager>();
  screens_ = &Wired(gameMaster->uiMaster, "screens");
  battery_ = &Wired(gameMaster->battery, "battery");
  positionY = scene().System<engine::Input>().screenSize.y * PLAY_AREA;
}

void Shield::Update() {
  t = TintIndex(gameMaster->combo());
  if (t >= 0 && static_cast<size_t>(t) < colorChange.size()) {
    // The plate glows in its tint; the tint's alpha is the plate's see-through.
    const engine::Color32 c = colorChange[static_cast<size_t>(t)];
    shieldRend->material.color = Linear(c);
    shieldRend->material.emissive = Linear(c);
    shieldRend->material.alpha = static_cast<float>(c.a) / 255.0f;
  }
  if (gameMaster->isGameStarted() && !gameMaster->isGamePaused()) FaceTarget();
  if (battery_->charging()) {
    shield->SetSwitchedOn(false);
    particleShield->SetSwitchedOn(false);
  }
}

void Shield::FaceTarget() {
  engine::Input& input = scene().System<engine::Input>();
  inputX = input.GetAxis("Horizontal");
  inputZ = input.GetAxis("Vertical");
  if (inputX >= MAX_SIDE)
    inputX = MAX_SIDE;
  else if (inputX <= -MAX_SIDE)
    inputX = -MAX_SIDE;
  if (inputZ <= MIN_FORWARD) inputZ = MIN_FORWARD;

  engine::Transform& tr = transform();
  const glm::quat desired = engine::LookRotation({inputX, 0, inputZ}, {0, 1, 0});
  // Lags the stick by at most the physics step's value in degrees: in effect it follows at once.
  tr.SetRotation(engine::RotateTowards(desired, tr.rotation(), engine::Time::kFixedDeltaTime));
  glm::quat q = tr.rotation();
  if (q.w < 0) q = -q;  // the same turn; the bound below reads y with w >= 0
  if (q.y >= MAX_TURN_Y)
    q.y = MAX_TURN_Y;
  else if (q.y <= -MAX_TURN_Y)
    q.y = -MAX_TURN_Y;
  tr.SetRotation(glm::normalize(q));

  const bool inPlayArea = input.pointerPosition().y <= positionY;
  // The shield key (or pad button) is a finger held on the play area.
  using Command = engine::Input::Command;
  if ((input.GetPointerUp() && inPlayArea) || input.GetCommandUp(Command::Shield)) {
    shield->SetSwitchedOn(false);
    particleShield->SetSwitchedOn(false);
    battery_->Lower();
    screens_->HideJoystickIcon();
  }
  if ((input.GetPointerDown() && inPlayArea) || input.GetCommandDown(Command::Shield)) {
    screens_->ShowJoystickIcon();
    scene().System<Outcomes>().Push(Outcome::Kind::ShieldRaised, transform().position());
    particleShield->SetSwitchedOn(true);
    shield->SetSwitchedOn(true);
    battery_->Raise();
  }
}

}  // namespace game
