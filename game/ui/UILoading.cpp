/*
 * Eases a shown fraction towards the boot progress and writes it to the bar and the percentage.
 */
#include "game/ui/UILoading.h"

#include <algorithm>

#include "engine/ui/Slider.h"
#include "game/core/Boot.h"
#include "game/core/Wiring.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"

namespace game {

void UILoading::ListRequiredParts(PartList& parts) { parts.Required("bar", bar); }

void UILoading::OnFirstWake() { uiMaster = &Require<UIManager>(); }

void UILoading::OnWake() {
  shown_ = 0;
  bar->SetValue(0);
  WriteNumber(percent, 0, {}, "%");
}

void UILoading::Update() {
  const float target = uiMaster->boot->progress();
  // Capped at 1 so a long frame lands on the target instead of passing it: 0.05 s gives 0.5, 0.2 s
  // gives 1.
  const float step = std::min(1.0f, EASE_RATE * scene().time.realDeltaTime);
  shown_ += (target - shown_) * step;
  // Closes the last gap that easing would only shrink; a target below the shown value is also
  // taken at once.
  if (target - shown_ < 0.002f) shown_ = target;
  bar->SetValue(shown_);
  WriteNumber(percent, static_cast<int>(shown_ * 100.0f + 0.5f), {}, "%");
}

}  // namespace game
