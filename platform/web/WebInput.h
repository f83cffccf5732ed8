#pragma once
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace platform {

class WebCanvas;

// The page's input into the engine's input layer, as SdlInput does on the desktop:
// touch (the first finger down is the pointer until it lifts; other fingers are ignored,
// so the stick keeps its own finger), the mouse, keys by the desktop's key names, the
// Gamepad API's standard pad, and the page's visibility as background and foreground.
// The browser's callbacks only queue; Poll feeds the queue at the start of a frame.
class WebInput final : public engine::InputSource {
public:
  explicit WebInput(const WebCanvas& canvas);
  ~WebInput() override;
  void Poll(engine::Input& input) override;

  // The desktop's name of a key from the browser's KeyboardEvent.key ("Space", "P").
  static std::string KeyName(const std::string& key);

  struct Event {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Hidden, Shown } kind;
    glm::vec2 css{};  // CSS pixels from the canvas's top left
    std::string key;  // the desktop's key name
    bool shift = false;
  };
  void Queue(Event event) { queued_.push_back(std::move(event)); }
  long pointerFinger = -1;  // the touch that is the pointer; -1: none

private:
  glm::vec2 Pixels(glm::vec2 css) const;
  void Key(const Event& event, engine::Input& input);
  void UpdateCommands(engine::Input& input);
  bool KeyHeld(const std::string& name) const;
  void Pad(engine::Input& input);
  void Background(bool hidden, engine::Input& input);

  const WebCanvas& canvas_;
  std::vector<Event> queued_, feeding_;
  std::set<std::string> keysHeld_;
  std::set<std::string> padHeld_;
  float trigger_ = 0;  // the further pressed trigger, 0..1
  bool hidden_ = false;
  static constexpr float kTriggerHeld = 0.5f;  // of full travel
};

}  // namespace platform
