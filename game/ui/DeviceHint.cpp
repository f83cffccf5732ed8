#include "game/ui/DeviceHint.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/PadButtonNames.h"

namespace game {

namespace {

constexpr const char* TURN_KEYS = "Left/Right";

void Replace(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string DeviceHint::TextFor(engine::Input::Device device) const {
  using D = engine::Input::Device;
  const engine::Input::Binding& shield = scene().System<engine::Input>().bindings.shield;
  std::string text = device == D::Keys ? keys : device == D::Pad ? pad : touch;
  Replace(text, "{shield}", device == D::Pad ? PadButtonLabel(shield.padButton) : shield.key);
  Replace(text, "{turn}", TURN_KEYS);
  return text;
}

void DeviceHint::Refresh() {
  if (!label) return;
  const engine::Input& input = scene().System<engine::Input>();
  const engine::Input::Device device = input.lastDevice();
  const std::string& key =
      device == engine::Input::Device::Pad ? input.bindings.shield.padButton : input.bindings.shield.key;
  if (written_ && device == shownDevice_ && key == shownKey_) return;
  label->text = TextFor(device);
  shownDevice_ = device;
  shownKey_ = key;
  written_ = true;
}

}  // namespace game
