#pragma once
#include <array>
#include <iterator>

#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"
#include "game/core/TemplateParts.h"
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
// focused), switches for full screen, vsync, haptics and reduced flashing, "show the
// tutorial again", and a page of controls: the key and pad button of every bindable
// action, a reset to the defaults and a line that says what a rebinding swapped or why it
// was refused. A binding button waits for the next key or pad button; Escape cancels the
// wait. The back key or DONE leaves the controls page, the back key or BACK the screen.
class UIOptions : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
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
  OnOff showHit;    // the replay of a fatal hit
  Switch controls;  // opens the controls page
  engine::Button* back = nullptr;
  engine::SceneObject* generalPage = nullptr;
  engine::SceneObject* controlsPage = nullptr;
  // In DesktopOptions::ALL_BINDABLE's order.
  std::array<BindingRow, std::size(DesktopOptions::ALL_BINDABLE)> bindings;
  engine::Button* reset = nullptr;
  engine::Button* done = nullptr;  // back to the general page
  engine::Text* status = nullptr;  // what the last rebinding did

  // Opens the screen over whatever shows (made on first use under the screen manager's canvas).
  static void Open(engine::Scene& scene);

  void StartInit(DesktopOptions& options);
  void Close();
  void AfterUpdate() override;
  bool waitingForBinding() const { return waiting_.active; }

private:
  struct Waiting {
    bool active = false;
    DesktopOptions::Bindable what = DesktopOptions::Bindable::Shield;
    bool pad = false;
    int64_t since = 0;  // the frame it began: the key that began it does not count
  };
  void Refresh();
  void ShowControls(bool shown);
  void Wait(DesktopOptions::Bindable what, bool pad);
  void TakeBinding();

  DesktopOptions* options_ = nullptr;
  Waiting waiting_;
  bool tutorialQueued_ = false;
};

}  // namespace game
