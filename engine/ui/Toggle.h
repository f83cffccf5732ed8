#pragma once
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

class Image;

// An on/off switch. A completed press flips it. onChange runs with the new value
// only when the value really changes, whether by a press or by SetOn.
class Toggle : public Widget {
public:
  UIEvent<bool> onChange;
  Image* graphic = nullptr;  // the check mark: enabled while on, disabled while off

  bool isOn() const { return isOn_; }
  void SetOn(bool on);
  void SetOnQuietly(bool on);

  void OnFirstWake() override;

protected:
  void Press() override { SetOn(!isOn_); }

private:
  void ShowGraphic();

  bool isOn_ = true;
};

}  // namespace engine
