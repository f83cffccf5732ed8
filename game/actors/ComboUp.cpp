/*
 * Clears the animator flag behind the combo pop, if an animator is set.
 */
#include "game/actors/ComboUp.h"

#include "engine/anim/Animator.h"
#include "game/core/AnimationNames.h"

namespace game {

void ComboUp::ComboNext() {
  if (anim) anim->SetBool(AnimationNames::IS_ACTIVE, false);
}

}  // namespace game
