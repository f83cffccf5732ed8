#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"

namespace engine {
class Image;
}

namespace game {

// The short flash after each deflected bullet, tinted by the combo; it switches
// itself off 0.25 s (real time) after it appears.
class UIDeflect : public engine::Component {
public:
  engine::Image* deflectImage = nullptr;
  std::array<engine::Color32, 4> colorChange{};
  int t = 0;

  void OnEnable() override;

private:
  engine::Task FadeIn();
};

}  // namespace game
