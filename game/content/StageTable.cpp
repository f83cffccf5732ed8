/*
 * Puts the stage table into the resources as text; the shorter overload fetches the built-in copy
 * and forwards it.
 */
#include "game/content/StageTable.h"

#include <string>

#include "engine/scene/Resources.h"
#include "game/core/BuiltinContent.h"

namespace game {

void RegisterStageTable(engine::Resources& resources) {
  RegisterStageTable(resources, BuiltinContent(STAGE_TABLE_FILE));
}

void RegisterStageTable(engine::Resources& resources, std::string_view text) {
  // Copies the view, so the caller's buffer need not outlive the call.
  resources.RegisterText("Stage", std::string(text));
}

}  // namespace game
