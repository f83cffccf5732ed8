#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class GameManager;

// The short flash after each deflected bullet, tinted by the combo. It switches itself
// off 0.25 s (real time) after it appears; a deflection while it shows finds it already
// active, so it is neither restarted nor re-tinted.
class UIDeflect : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  static constexpr float SHOW_TIME = 0.25f;  // real seconds

  engine::Animator* anim = nullptr;  // plays the state "Deflect"
  engine::Image* deflectImage = nullptr;
  std::array<engine::Color32, 4> colorChange{};  // flash tints, from the scene
  int t = 0;                                     // tint chosen at the last activation

  void OnFirstWake() override;
  void OnWake() override;

private:
  GameManager* gameMaster = nullptr;
  engine::Task FadeIn();
};

}  // namespace game
