/*
 * Sets the object's scale after every update from the animator's progress.
 */
#include "game/ui/ComboPop.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"

namespace game {

void ComboPop::AfterUpdate() {
  float scale = 1.0f;
  // At a normalized time of 0.5 the sine is 1, giving 1.35 with the default amount.
  if (animator && animator->stateName() == state)
    scale += amount * std::sin(std::numbers::pi_v<float> * animator->normalizedTime());
  transform().localScale = {scale, scale, 1.0f};
}

void ComboPop::OnSleep() { transform().localScale = {1.0f, 1.0f, 1.0f}; }

}  // namespace game
