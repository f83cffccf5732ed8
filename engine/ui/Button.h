#pragma once
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

// A push button: a completed press (see Widget) on an takesPresses button runs onClick.
class Button : public Widget {
public:
  UIEvent<> onClick;

protected:
  void Press() override { onClick.Invoke(); }
};

}  // namespace engine
