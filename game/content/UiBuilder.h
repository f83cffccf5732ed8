#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/ui/Color32.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Slider;
}  // namespace engine

namespace game::ui {

// The palette of the interface: deep navy panels, cyan energy, warm highlights.
namespace palette {
inline constexpr engine::Color32 PANEL{14, 22, 48, 225};
inline constexpr engine::Color32 PANEL_SOLID{10, 16, 36, 255};
inline constexpr engine::Color32 PANEL_RAISED{24, 36, 72, 255};  // cards on a dialog
inline constexpr engine::Color32 EDGE{60, 110, 170, 255};        // thin rims around cards
inline constexpr engine::Color32 ACCENT{40, 220, 255, 255};
inline constexpr engine::Color32 WARM{255, 190, 40, 255};
inline constexpr engine::Color32 GOOD{60, 220, 120, 255};
inline constexpr engine::Color32 BAD{240, 80, 90, 255};
inline constexpr engine::Color32 TEXT{240, 248, 255, 255};
inline constexpr engine::Color32 DIM{150, 170, 200, 255};
inline constexpr engine::Color32 TRACK{30, 40, 70, 255};
inline constexpr engine::Color32 SHADOW{0, 0, 0, 110};
inline constexpr engine::Color32 SCRIM{2, 4, 14, 185};  // behind dialogs
inline constexpr engine::Color32 CLEAR{0, 0, 0, 0};
}  // namespace palette

// Type sizes in canvas units (1080 x 1920); at 540 x 960 they are drawn at half size,
// so nothing the player must read is below 40.
namespace type {
inline constexpr int HERO = 150;
inline constexpr int TITLE = 96;
inline constexpr int HEADING = 64;
inline constexpr int BODY = 52;
inline constexpr int SMALL = 42;
}  // namespace type

// The strip along the bottom edge that the banner takes: 50 density-independent pixels,
// three canvas units each. The in-game screen, the stick and the replay's buttons keep out of it.
inline constexpr float BANNER_SPACE = 150.0f;
// Touch targets: at least 48 dp on a phone, about 130 canvas units.
inline constexpr float BUTTON_HEIGHT = 160.0f;
inline constexpr float BUTTON_HEIGHT_SMALL = 140.0f;
// Space between buttons that do opposite things: one finger, about 8 mm on a phone.
inline constexpr float FINGER_GAP = 140.0f;

// Anchors and placement of one rectangle, in canvas units.
struct Place {
  glm::vec2 anchor{0.5f, 0.5f};  // both anchors at one point
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 position{0.0f, 0.0f};
};
inline Place At(float ax, float ay, float w, float h, float x = 0, float y = 0) { return {{ax, ay}, {w, h}, {x, y}}; }
// The same size over the whole parent: for layers inside a widget.
inline Place Fill(glm::vec2 size) { return At(0.5f, 0.5f, size.x, size.y); }

// A screen: the template root stretched over the whole canvas.
engine::SceneObject& Screen(engine::SceneObject& root, engine::Color32 backdrop, bool catchesPointer);
// An empty placed object, to group widgets that move or show together.
engine::SceneObject& Group(engine::SceneObject& parent, const std::string& name, const Place& place);
engine::Image& Panel(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 color,
                     float cornerRadius = 24.0f);
// A shape that never catches the pointer: circles, rings and the code-built glyphs.
engine::Image& Icon(engine::SceneObject& parent, const std::string& name, const Place& place,
                    const engine::Sprite& sprite, engine::Color32 color);
// A dialog card: a soft shadow, a thin rim and the card itself; returns the card.
engine::Image& Card(engine::SceneObject& parent, const std::string& name, const Place& place,
                    engine::Color32 color = palette::PANEL_SOLID, float cornerRadius = 44.0f);
engine::Text& Label(engine::SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
                    int fontSize, engine::Color32 color = palette::TEXT,
                    engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter, bool bold = false);
// A pill button with a bold caption and a drop shadow; with a glyph, it sits left of the caption.
engine::Button& TextButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                           const std::string& caption, engine::Color32 color = palette::ACCENT,
                           const engine::Sprite* glyph = nullptr);
// The less prominent choice beside a TextButton: a steel face with a light caption.
engine::Button& QuietButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                            const std::string& caption);
// A round button showing one glyph.
engine::Button& RoundButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                            const engine::Sprite& glyph, engine::Color32 color, engine::Color32 glyphColor);
engine::Slider& Bar(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 fill,
                    float maxValue = 1.0f);
// A shade over the 3D picture along the top or bottom edge, fading towards the middle,
// so that bars and titles stay readable over a bright scene.
void Veil(engine::SceneObject& parent, const std::string& name, bool top, float height, engine::Color32 color);
// A gold coin, drawn as a disc with a ring.
void Coin(engine::SceneObject& parent, const std::string& name, const Place& place);

}  // namespace game::ui
