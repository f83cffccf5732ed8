#include "game/actors/ComboUp.h"

#include "engine/anim/Animator.h"

namespace game {

void ComboUp::ComboNext() {
  if (anim) anim->SetBool("IsActive", false);
}

}  // namespace game
