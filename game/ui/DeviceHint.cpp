/*
 * Keeps a label in step with the device last used and the current bindings. Refresh runs on waking
 * and after each update, compares both with what the label was written from, and builds new text
 * through TextFor only on a difference.
 */
#include "game/ui/DeviceHint.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/PadButtonNames.h"

namespace game {

namespace {

// The search resumes after the inserted text, so a replacement containing the placeholder cannot
// loop forever. The placeholder must not be empty, as an empty one matches everywhere.
void Replace(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string DeviceHint::TextFor(engine::Input::Device device) const {
  using D = engine::Input::Device;
  const engine::Input::Bindings& b = scene().System<engine::Input>().bindings;
  // Any device other than keys or pad gets the touch text, and its {shield} shows the keyboard
  // key.
  std::string text = device == D::Keys ? keys : device == D::Pad ? pad : touch;
  Replace(text, "{shield}", device == D::Pad ? PadButtonLabel(b.shield.padButton) : b.shield.key);
  Replace(text, "{turn}", b.turnLeft.key + "/" + b.turnRight.key);
  return text;
}

void DeviceHint::Refresh() {
  if (!label) return;
  const engine::Input& input = scene().System<engine::Input>();
  const engine::Input::Device device = input.lastDevice();
  const engine::Input::Bindings& b = input.bindings;
  const std::string& key = device == engine::Input::Device::Pad ? b.shield.padButton : b.shield.key;
  // written_ forces the first write, when the starting values could happen to match. The three
  // template texts are not compared, so changing one later shows only after a device or binding
  // change.
  if (written_ && device == shownDevice_ && key == shownKey_ && b.turnLeft.key == shownTurn_[0] &&
      b.turnRight.key == shownTurn_[1])
    return;
  label->text = TextFor(device);
  shownDevice_ = device;
  shownKey_ = key;
  shownTurn_[0] = b.turnLeft.key;
  shownTurn_[1] = b.turnRight.key;
  written_ = true;
}

}  // namespace game
