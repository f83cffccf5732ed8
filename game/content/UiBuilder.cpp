/*
 * Supplies the building blocks for the game's screens, from plain panels up to captioned buttons
 * and progress bars. Placed creates and positions each new object; Panel, Icon and Label add one
 * component to it, and the larger widgets are put together from these. The order of creation
 * matters, since later pieces lie over earlier ones: shadow first, then rim or face, then glyph
 * and caption. Panels and icons start out ignoring the pointer, so a caller that wants one pressed
 * must turn that on.
 */
#include "game/content/UiBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace game::ui {

namespace {
// Both anchors sit on the same point, so the size over the anchors is simply the object's size and
// the position is measured from that point. An anchor of (0.5, 1) with y = -100 puts the middle
// 100 units below the parent's top edge.
engine::SceneObject& Placed(engine::SceneObject& parent, const std::string& name, const Place& place) {
  engine::SceneObject* o = engine::CreateUIObject(parent, name);
  auto& rect = engine::UiRect::Of(*o);
  rect.anchorMin = rect.anchorMax = place.anchor;
  rect.sizeOverAnchors = place.size;
  rect.anchorOffset = place.position;
  return *o;
}

// Resets all four values, so it also works on a rectangle that was placed some other way before.
void Stretch(engine::UiRect& rect) {
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeOverAnchors = {0, 0};
  rect.anchorOffset = {0, 0};
}

constexpr float SHADOW_DROP = 10.0f;  // canvas units below the widget
}  // namespace

// Works on the object it is given and creates no child, so it should be called once per object:
// each call adds an Image.
engine::SceneObject& Screen(engine::SceneObject& root, engine::Color32 backdrop, bool catchesPointer) {
  Stretch(engine::UiRect::Of(root));
  auto* image = root.Add<engine::Image>();
  image->color = backdrop;
  image->takesPointer = catchesPointer;
  return root;
}

engine::SceneObject& Group(engine::SceneObject& parent, const std::string& name, const Place& place) {
  return Placed(parent, name, place);
}

// A radius of zero or less gives the plain solid sprite in place of a rounded one.
engine::Image& Panel(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 color,
                     float cornerRadius) {
  auto* image = Placed(parent, name, place).Add<engine::Image>();
  image->color = color;
  image->sprite = cornerRadius > 0 ? engine::Sprite::RoundedRect(cornerRadius) : engine::Sprite::Solid();
  image->takesPointer = false;
  return *image;
}

engine::Image& Icon(engine::SceneObject& parent, const std::string& name, const Place& place,
                    const engine::Sprite& sprite, engine::Color32 color) {
  auto* image = Placed(parent, name, place).Add<engine::Image>();
  image->color = color;
  image->sprite = sprite;
  image->takesPointer = false;
  return *image;
}

// Shadow, rim and face are three siblings under the parent, and the face is what comes back.
// Switching off the face's object therefore leaves the other two showing; to hide a card whole,
// switch off an object above it.
engine::Image& Card(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 color,
                    float cornerRadius) {
  Place shadow = place;
  shadow.position.y -= SHADOW_DROP * 2;
  // Twelve units more in size is 6 on each side, which is why the corner radius also grows by 6;
  // the rim does the same with 3. A card of 800 by 230 with radius 36 gets a shadow of 812 by 242
  // with radius 42.
  shadow.size += glm::vec2(12.0f);
  Panel(parent, name + "Shadow", shadow, palette::SHADOW, cornerRadius + 6);
  Place rim = place;
  rim.size += glm::vec2(6.0f);
  Panel(parent, name + "Rim", rim, palette::EDGE, cornerRadius + 3);
  return Panel(parent, name, place, color, cornerRadius);
}

engine::Text& Label(engine::SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
                    int fontSize, engine::Color32 color, engine::Text::Alignment alignment, bool bold) {
  auto* label = Placed(parent, name, place).Add<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->bold = bold;
  return *label;
}

namespace {
// A button object without an image of its own: its shadow and face are children, so the
// screen manager can show and hide the whole widget through the button's object, and the
// face, as the topmost raycast target, takes the press for its parent button.
engine::Button& ButtonBase(engine::SceneObject& parent, const std::string& name, const Place& place,
                           const engine::Sprite& shape, engine::Color32 color, float drop) {
  engine::SceneObject& o = Placed(parent, name, place);
  Place shadow = Fill(place.size);
  shadow.position.y = -drop;
  // The sprite Panel chooses is replaced at once by the button's own shape, so a round button
  // casts a round shadow.
  engine::Image& shade = Panel(o, "Shadow", shadow, palette::SHADOW, 0);
  shade.sprite = shape;
  // Made directly and not through Panel or Icon, because those turn pointer input off and the face
  // has to take the press.
  auto* face = Placed(o, "Face", Fill(place.size)).Add<engine::Image>();
  face->color = color;
  face->sprite = shape;
  auto* button = o.Add<engine::Button>();
  // Tinting is aimed at the face, so the shadow keeps its colour when the button changes state.
  button->tintTarget = face;
  // Dimmed but opaque: a locked button's caption (a price) stays readable on its face.
  button->disabledColor = {150, 150, 150, 255};
  return *button;
}

engine::Button& CaptionedButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                                const std::string& caption, engine::Color32 color, engine::Color32 captionColor,
                                const engine::Sprite* glyph) {
  // A radius of half the height gives the button fully rounded ends.
  engine::Button& button =
      ButtonBase(parent, name, place, engine::Sprite::RoundedRect(place.size.y * 0.5f), color, SHADOW_DROP);
  engine::SceneObject& o = button.object();
  // Glyph and type size both follow the button's height: at a height of 100 they are 34 and 36.
  const float glyphSize = place.size.y * 0.34f;
  const int fontSize = static_cast<int>(place.size.y * 0.36f);
  float shift = 0.0f;
  if (glyph) {
    // Glyph and caption are centred as one group; bold capitals run about 0.62 of the
    // type size wide.
    const float gap = glyphSize * 0.45f;
    // An estimate, not a measurement. size() counts bytes, so a character stored in several bytes
    // makes the group come out wider than it looks.
    const float captionWidth = static_cast<float>(caption.size()) * static_cast<float>(fontSize) * 0.62f;
    const float group = glyphSize + gap + captionWidth;
    Icon(o, "Glyph", At(0.5f, 0.5f, glyphSize, glyphSize, -group * 0.5f + glyphSize * 0.5f, 0), *glyph,
         palette::PANEL_SOLID);
    // Moves the caption's middle to the right part of the group. For "SKIP" at height 100 the
    // caption is about 89 wide, the gap 15 and the group 139, so the glyph's centre goes to about
    // -52 and the caption's to about 25.
    shift = -group * 0.5f + glyphSize + gap + captionWidth * 0.5f;
  }
  // The box is as large as the button and is shifted whole, so centred text lands on the computed
  // middle. Without a glyph the shift is 0.
  Label(o, "Caption", At(0.5f, 0.5f, place.size.x, place.size.y, shift, 0), caption, fontSize, captionColor,
        engine::Text::Alignment::MiddleCenter, true);
  return button;
}
}  // namespace

engine::Button& TextButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                           const std::string& caption, engine::Color32 color, const engine::Sprite* glyph) {
  return CaptionedButton(parent, name, place, caption, color, palette::PANEL_SOLID, glyph);
}

engine::Button& QuietButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                            const std::string& caption) {
  return CaptionedButton(parent, name, place, caption, palette::EDGE, palette::TEXT, nullptr);
}

// The glyph takes 46 percent of the button's size, and the shadow drops 6 units where captioned
// buttons have 10.
engine::Button& RoundButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                            const engine::Sprite& glyph, engine::Color32 color, engine::Color32 glyphColor) {
  engine::Button& button = ButtonBase(parent, name, place, engine::Sprite::Circle(), color, SHADOW_DROP * 0.6f);
  Icon(button.object(), "Glyph", Fill(place.size * 0.46f), glyph, glyphColor);
  return button;
}

// The track's image and the slider share one object, and the fill is a child. The caller sets the
// value through the slider returned.
engine::Slider& Bar(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 fill,
                    float maxValue) {
  engine::SceneObject& o = Placed(parent, name, place);
  auto* track = o.Add<engine::Image>();
  track->color = palette::TRACK;
  track->sprite = engine::Sprite::RoundedRect(place.size.y * 0.5f);
  track->takesPointer = false;
  // Taken off the whole width and height, so half of it shows on each side. A bar of 800 by 24
  // gets a fill of 794 by 18 with radius 9, leaving 3 units of track all round.
  const float inset = place.size.y > 30 ? 8.0f : 6.0f;
  engine::Image& fillImage = Panel(o, "Fill", Fill(place.size - glm::vec2(inset)), fill, (place.size.y - inset) * 0.5f);
  auto* slider = o.Add<engine::Slider>();
  slider->maxValue = maxValue;
  slider->fillImage = &fillImage;
  slider->navigable = false;  // it shows a value; the keys never step it
  return *slider;
}

void Veil(engine::SceneObject& parent, const std::string& name, bool top, float height, engine::Color32 color) {
  // Darkest at the edge (the colour's alpha), fading out towards the middle; one image,
  // so it costs the screen one layer of fill however tall it is.
  engine::Image& veil =
      Panel(parent, name, At(0.5f, top ? 1.0f : 0.0f, 4000, height, 0, top ? -height * 0.5f : height * 0.5f), color, 0);
  // Replaces the solid sprite from Panel. The named edge must be the one the veil is anchored to,
  // or the dark side would face the middle.
  veil.sprite = engine::Sprite::Fade(top ? engine::Sprite::Edge::Top : engine::Sprite::Edge::Bottom);
}

// The ring is a child of the disc at 68 percent of its size, so the two move and hide together.
void Coin(engine::SceneObject& parent, const std::string& name, const Place& place) {
  engine::Image& disc = Icon(parent, name, place, engine::Sprite::Circle(), palette::WARM);
  Icon(disc.object(), "Ring", Fill(place.size * 0.68f), engine::Sprite::Named("Ring"), {200, 130, 20, 255});
}

}  // namespace game::ui
