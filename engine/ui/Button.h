#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A push button: a completed press (see Selectable) on an interactable button runs onClick.
class Button : public Selectable {
public:
  UIEvent<> onClick;

protected:
  void Press() override { onClick.Invoke(); }
};

}  // namespace engine
