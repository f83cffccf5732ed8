/*
 * Keeps graphic's visibility in step with isOn_, and updates both before onChange runs, so
 * listeners see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"

namespace engine {

void Toggle::OnFirstWake() {
  Widget::OnFirstWake();
  ShowGraphic();
}

void Toggle::SetOn(bool on) {
  if (on == isOn_) return;
  SetOnQuietly(on);
  onChange.Invoke(on);
}

void Toggle::SetOnQuietly(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->enabled = isOn_;
}

}  // namespace engine
