#pragma once

namespace engine {
class Resources;
}

namespace game {

// Registers the text resource "Stage": the stage table, a JSON array of stage records.
void RegisterStageTable(engine::Resources& resources);

}  // namespace game
