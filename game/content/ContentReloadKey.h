#pragma once
#include "engine/scene/Component.h"

namespace game {

// F5 reads the content files again in place, where the content library allows it.
class ContentReloadKey : public engine::Component {
public:
  static constexpr const char* KEY = "F5";
  void Update() override;
};

}  // namespace game
