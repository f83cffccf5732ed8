#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/AnimationNames.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

// Poses a flash from its animator: while the animator plays `state` the image's alpha
// falls from `peakAlpha` to 0 over the clip; its colour is left to whoever tints it.
class FlashFade : public engine::Component {
public:
  engine::Animator* animator = nullptr;
  engine::Image* image = nullptr;
  std::string state = AnimationNames::DEFLECT;
  uint8_t peakAlpha = 110;
  std::optional<uint8_t> fullPeakAlpha;  // the template's peak, kept while an option weakens it

  void AfterUpdate() override;
};

}  // namespace game
