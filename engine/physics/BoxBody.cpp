#include "engine/physics/BoxBody.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

BoxBody::BoxBody() = default;

BoxBody::~BoxBody() {
  // Normally OnSleep has already unregistered the body; this covers a component that is
  // torn down while still counted live.
  if (world_) world_->Unregister(*this);
}

void BoxBody::OnWake() { scene().System<PhysicsWorld>().Register(*this); }

void BoxBody::OnSleep() {
  if (world_) world_->Unregister(*this);
}

OrientedBox BoxBody::WorldBox() const { return BoxOf(WorldPose()); }

}  // namespace engine
