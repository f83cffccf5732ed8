#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/Color32.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Slider;
class Toggle;
}  // namespace engine

namespace game::ui {

// The palette of the interface: deep navy panels, cyan energy, warm highlights.
namespace palette {
inline constexpr engine::Color32 PANEL{14, 22, 48, 225};
inline constexpr engine::Color32 PANEL_SOLID{10, 16, 36, 255};
inline constexpr engine::Color32 ACCENT{40, 220, 255, 255};
inline constexpr engine::Color32 WARM{255, 190, 40, 255};
inline constexpr engine::Color32 TEXT{240, 248, 255, 255};
inline constexpr engine::Color32 DIM{150, 170, 200, 255};
inline constexpr engine::Color32 TRACK{30, 40, 70, 255};
inline constexpr engine::Color32 CLEAR{0, 0, 0, 0};
}  // namespace palette

// Anchors and placement of one rectangle, in canvas units.
struct Place {
  glm::vec2 anchor{0.5f, 0.5f};  // both anchors at one point
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 position{0.0f, 0.0f};
};
inline Place At(float ax, float ay, float w, float h, float x = 0, float y = 0) { return {{ax, ay}, {w, h}, {x, y}}; }

// A screen: a child of the template root stretched over the whole canvas.
engine::SceneObject& Screen(engine::SceneObject& root, engine::Color32 backdrop, bool catchesPointer);
engine::Image& Panel(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 color,
                     float cornerRadius = 24.0f);
engine::Text& Label(engine::SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
                    int fontSize, engine::Color32 color = palette::TEXT,
                    engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter, bool bold = false);
engine::Button& TextButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                           const std::string& caption, engine::Color32 color = palette::ACCENT);
engine::Slider& Bar(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 fill,
                    float maxValue = 1.0f);
engine::Toggle& Switch(engine::SceneObject& parent, const std::string& name, const Place& place);

}  // namespace game::ui
