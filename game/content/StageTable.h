#pragma once
#include <string_view>

namespace engine {
class Resources;
}

namespace game {

// The stage table's file in the content folder; it is the text resource "Stage".
inline constexpr std::string_view STAGE_TABLE_FILE = "stages.json";

// Registers the text resource "Stage": the stage table, a JSON array of stage records
// (the built-in copy unless a text is given).
void RegisterStageTable(engine::Resources& resources);
void RegisterStageTable(engine::Resources& resources, std::string_view text);

}  // namespace game
