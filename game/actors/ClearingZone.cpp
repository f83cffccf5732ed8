/*
 * Makes its box a trigger, then moves floor tiles on exit or hides particles on entry, as
 * clearType selects.
 */
#include "game/actors/ClearingZone.h"

#include "engine/physics/BoxBody.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Tags.h"

namespace game {

void ClearingZone::Start() {
  if (auto* body = Find<engine::BoxBody>()) body->isTrigger = true;
}

void ClearingZone::OnContactEnter(engine::SceneObject& other) {
  if (clearType == CLEARTYPE::PARTICLE && other.HasTag(Tags::PARTICLE)) other.SetSwitchedOn(false);
}

void ClearingZone::OnContactExit(engine::SceneObject& other) {
  if (!other.HasTag(Tags::GROUND) || clearType != CLEARTYPE::ENVIRONMENT) return;
  // Back onto the track's axis: the tiles lie along x = 0.
  const float z = other.transform.position().z;
  // A tile leaving at z = 70 goes to z = 490, keeping its offset from the others.
  other.transform.SetPosition({0, 0, z + TRACK_LOOP});
}

}  // namespace game
