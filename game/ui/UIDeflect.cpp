/*
 * Each wake picks a tint and starts a task that plays the animation, waits, then switches the
 * object off.
 */
#include "game/ui/UIDeflect.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/AnimationNames.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"

namespace game {

void UIDeflect::ListRequiredParts(PartList& parts) {
  parts.Required("deflectImage", deflectImage);
  parts.Required("anim", anim);
}

void UIDeflect::OnFirstWake() { gameMaster = &Require<GameManager>(); }

void UIDeflect::OnWake() {
  const int combo = gameMaster->combo();
  // Combos 0 to 3 index the tints directly and higher ones cycle: 4 gives 3, 5 gives 0, 8 gives 3.
  t = combo >= 4 ? (combo - 1) % 4 : combo;
  if (t < 0 || t > 3) t = 0;  // a combo below 0 never happens; the tints have four entries
  deflectImage->color = colorChange[static_cast<size_t>(t)];
  StartTask(FadeIn());
}

engine::Task UIDeflect::FadeIn() {
  anim->Play(AnimationNames::DEFLECT);
  co_await engine::RealSeconds(SHOW_TIME);
  object().SetSwitchedOn(false);
}

}  // namespace game
