/*
 * Sets the image's alpha after each update, making it fully transparent whenever the animator is
 * in another state.
 */
#include "game/ui/FlashFade.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

namespace game {

void FlashFade::AfterUpdate() {
  if (!animator || !image) return;
  float level = 0.0f;
  if (animator->stateName() == state) {
    // Halfway through, left is 0.5 and level 0.25, so a peak of 110 gives 28. Clamping keeps the
    // alpha at 0 past the clip's end.
    const float left = 1.0f - std::clamp(animator->normalizedTime(), 0.0f, 1.0f);
    level = left * left;  // a quick flash that lingers a little
  }
  image->color.a = static_cast<uint8_t>(static_cast<float>(peakAlpha) * level + 0.5f);
}

}  // namespace game
