#pragma once

namespace engine {
class Resources;
}

namespace game {

// The twelve screens under "Prefabs/UI/", laid out for a portrait phone (1080x1920).
void RegisterUiTemplates(engine::Resources& resources);

}  // namespace game
