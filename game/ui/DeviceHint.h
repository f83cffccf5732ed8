#pragma once
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

// A hint that speaks of the input the player is using (the last one used): one text for
// touch and mouse, one for the keys, one for a pad. In them "{shield}" stands for the
// shield's key or pad button as bound, "{turn}" for the turn keys as bound. The label is written
// only when the device or the binding changes.
class DeviceHint : public engine::Component {
public:
  engine::Text* label = nullptr;
  std::string touch;
  std::string keys;
  std::string pad;

  void OnWake() override { Refresh(); }
  void AfterUpdate() override { Refresh(); }

  // The text for `device` with the bindings filled in.
  std::string TextFor(engine::Input::Device device) const;

private:
  void Refresh();

  engine::Input::Device shownDevice_ = engine::Input::Device::Pointer;
  std::string shownKey_;  // the bindings the label was written with
  std::string shownTurn_[2];
  bool written_ = false;
};

}  // namespace game
