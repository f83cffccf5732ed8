#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "game/services/B_App.h"

namespace game {

// The cross-promotion list as stored: {"apps": [ ...app records... ]}.
class B_Apps {
public:
  const std::vector<B_App>& Apps() const { return apps; }

  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(B_Apps, apps)

private:
  std::vector<B_App> apps;
};

}  // namespace game
