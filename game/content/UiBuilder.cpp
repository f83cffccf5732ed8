#include "game/content/UiBuilder.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace game::ui {

namespace {
engine::SceneObject& Placed(engine::SceneObject& parent, const std::string& name, const Place& place) {
  engine::SceneObject* o = engine::CreateUIObject(parent, name);
  auto& rect = engine::RectTransform::Of(*o);
  rect.anchorMin = rect.anchorMax = place.anchor;
  rect.sizeDelta = place.size;
  rect.anchoredPosition = place.position;
  return *o;
}

void Stretch(engine::RectTransform& rect) {
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  rect.anchoredPosition = {0, 0};
}
}  // namespace

engine::SceneObject& Screen(engine::SceneObject& root, engine::Color32 backdrop, bool catchesPointer) {
  Stretch(engine::RectTransform::Of(root));
  auto* image = root.AddComponent<engine::Image>();
  image->color = backdrop;
  image->raycastTarget = catchesPointer;
  return root;
}

engine::Image& Panel(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 color,
                     float cornerRadius) {
  auto* image = Placed(parent, name, place).AddComponent<engine::Image>();
  image->color = color;
  image->sprite = cornerRadius > 0 ? engine::Sprite::RoundedRect(cornerRadius) : engine::Sprite::Solid();
  image->raycastTarget = false;
  return *image;
}

engine::Text& Label(engine::SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
                    int fontSize, engine::Color32 color, engine::Text::Alignment alignment, bool bold) {
  auto* label = Placed(parent, name, place).AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->bold = bold;
  return *label;
}

engine::Button& TextButton(engine::SceneObject& parent, const std::string& name, const Place& place,
                           const std::string& caption, engine::Color32 color) {
  engine::SceneObject& o = Placed(parent, name, place);
  auto* image = o.AddComponent<engine::Image>();
  image->color = color;
  image->sprite = engine::Sprite::RoundedRect(place.size.y * 0.5f);
  auto* button = o.AddComponent<engine::Button>();
  button->targetGraphic = image;
  Label(o, "Caption", At(0.5f, 0.5f, place.size.x, place.size.y), caption, static_cast<int>(place.size.y * 0.42f),
        palette::PANEL_SOLID, engine::Text::Alignment::MiddleCenter, true);
  return *button;
}

engine::Slider& Bar(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color32 fill,
                    float maxValue) {
  engine::SceneObject& o = Placed(parent, name, place);
  auto* track = o.AddComponent<engine::Image>();
  track->color = palette::TRACK;
  track->sprite = engine::Sprite::RoundedRect(place.size.y * 0.5f);
  track->raycastTarget = false;
  engine::Image& fillImage = Panel(o, "Fill", At(0.5f, 0.5f, place.size.x - 8, place.size.y - 8), fill,
                                   (place.size.y - 8) * 0.5f);
  auto* slider = o.AddComponent<engine::Slider>();
  slider->maxValue = maxValue;
  slider->fillImage = &fillImage;
  return *slider;
}

engine::Toggle& Switch(engine::SceneObject& parent, const std::string& name, const Place& place) {
  engine::SceneObject& o = Placed(parent, name, place);
  auto* back = o.AddComponent<engine::Image>();
  back->color = palette::TRACK;
  back->sprite = engine::Sprite::RoundedRect(place.size.y * 0.5f);
  engine::Image& mark = Panel(o, "On", At(0.5f, 0.5f, place.size.x - 16, place.size.y - 16), palette::ACCENT,
                              (place.size.y - 16) * 0.5f);
  auto* toggle = o.AddComponent<engine::Toggle>();
  toggle->targetGraphic = back;
  toggle->graphic = &mark;
  return *toggle;
}

}  // namespace game::ui
