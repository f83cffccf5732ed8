#pragma once
#include <string>

namespace game {

// A pad button as players know it from the pad itself ("A", "Start", "LB"), from the name
// the backend gives it ("a", "start", "leftshoulder"). A name it does not know is shown
// with its first letter raised.
std::string PadButtonLabel(const std::string& name);

}  // namespace game
