#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Image;

// An on/off switch. A completed press flips it. onValueChanged runs with the new value
// only when the value really changes, whether by a press or by SetIsOn.
class Toggle : public Selectable {
public:
  UIEvent<bool> onValueChanged;
  Image* graphic = nullptr;  // the check mark: enabled while on, disabled while off

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;

protected:
  void Press() override { SetIsOn(!isOn_); }

private:
  void ShowGraphic();

  bool isOn_ = true;
};

}  // namespace engine
