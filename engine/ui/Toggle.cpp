#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"

namespace engine {

void Toggle::OnFirstWake() {
  Widget::OnFirstWake();
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->enabled = isOn_;
}

}  // namespace engine
