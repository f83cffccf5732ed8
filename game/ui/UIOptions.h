#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"
#include "game/ui/DesktopOptions.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

// The options screen, opened over the main menu or the pause dialog (which stay as they
// are underneath): two volume sliders (dragged, or stepped by the arrow keys while
// focused), switches for full screen, vsync,
// haptics and reduced flashing, "show the tutorial again", and the bindings of the
// shield, pause and back commands for the keyboard and the pad. A binding button waits
// for the next key or pad button; Escape cancels the wait. The back key or BACK closes it.
class UIOptions : public engine::Component {
public:
  static constexpr int VOLUME_STEP = 10;  // percent per arrow press
  static constexpr const char* PATH = "Prefabs/UI/Options";

  struct Volume {
    engine::Slider* bar = nullptr;  // 0..FULL_VOLUME percent
    engine::Text* percent = nullptr;
  };
  struct Switch {
    engine::Button* button = nullptr;
    engine::Text* caption = nullptr;
  };
  // An on/off switch reads its state at a glance: the bright face while on, a quiet one
  // while off.
  struct Look {
    engine::Color32 face;
    engine::Color32 caption;
  };
  struct OnOff : Switch {
    engine::Image* face = nullptr;
    Look on{};
    Look off{};
  };
  struct BindingRow {
    Switch key;
    Switch pad;
  };

  Volume music;
  Volume effects;
  OnOff fullscreen;
  OnOff vsync;
  OnOff haptics;
  OnOff reduceFlashing;
  Switch tutorial;
  OnOff showHit;                       // the replay of a fatal hit
  std::array<BindingRow, 3> bindings;  // shield, pause, back
  engine::Button* back = nullptr;

  // Opens the screen over whatever shows (made on first use under the screen manager's canvas).
  static void Open(engine::Scene& scene);

  void StartInit(DesktopOptions& options);
  void Close();
  void LateUpdate() override;
  bool waitingForBinding() const { return waiting_.active; }

private:
  struct Waiting {
    bool active = false;
    DesktopOptions::Bindable what = DesktopOptions::Bindable::Shield;
    bool pad = false;
    int64_t since = 0;  // the frame it began: the key that began it does not count
  };
  void Refresh();
  void Wait(DesktopOptions::Bindable what, bool pad);
  void TakeBinding();

  DesktopOptions* options_ = nullptr;
  Waiting waiting_;
  bool tutorialQueued_ = false;
};

}  // namespace game
