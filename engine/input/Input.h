#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Input;

class InputListener;

// Where a frame's input comes from: a backend's event queue, a test script, the bot.
// Poll is called once at the start of every frame and feeds the frame's events.
class InputSource {
public:
  virtual ~InputSource() = default;
  virtual void Poll(Input& input) = 0;
};

// The frame's input as the game reads it: the primary pointer (first touch or the left
// mouse button), the back key, named axes, and the app going to the background.
// Pointer positions are pixels with y from the bottom of the screen.
class Input : public SceneSystem {
public:
  explicit Input(Scene& scene) : scene_(scene) {}

  void OnFrameBegin() override;

  bool GetPointerDown() const { return pointerDown_; }  // pressed this frame
  bool GetPointerUp() const { return pointerUp_; }      // released this frame
  bool GetPointer() const { return pointerHeld_; }      // held now
  glm::vec2 pointerPosition() const { return pointerPosition_; }
  bool GetBackKeyDown() const { return backDown_; }

  // What the player used last, for hints and the keys' focus: the pointer (touch or mouse),
  // the keyboard or a pad. It follows the events fed, so a replay shows the same:
  // pointer presses; named keys and turn keys; named pad buttons and moved device axes; a
  // command without a name counts as keys unless a pad was in use.
  enum class Device { Pointer, Keys, Pad };
  Device lastDevice() const { return device_; }

  // The largest in magnitude of the virtual value (the on-screen joystick), the device
  // value (a gamepad stick) and the key value (the key-turned aim), clamped to [-1, 1].
  // Unknown axes read 0.
  float GetAxis(std::string_view name) const;
  void SetVirtualAxis(std::string_view name, float value);
  void SetDeviceAxis(std::string_view name, float value);

  bool multiTouchEnabled = true;
  glm::vec2 screenSize{540, 960};  // pixels; the backend keeps it current

  // Feeding, from an InputSource during Poll (or directly in tests).
  void PressPointer(glm::vec2 position);
  void MovePointer(glm::vec2 position);
  void ReleasePointer(glm::vec2 position);
  void PressBack();
  void SetInBackground(bool background);
  bool inBackground() const { return inBackground_; }

  // Keys and pad buttons, already mapped through the player's bindings by the backend.
  // Commands have edges like the pointer's: down and up last one frame.
  enum class Command { Shield, Pause, Submit, Up, Down, Left, Right, Next, Previous, Count };
  bool GetCommandDown(Command c) const { return commands_[Index(c)].down; }
  bool GetCommand(Command c) const { return commands_[Index(c)].held; }
  bool GetCommandUp(Command c) const { return commands_[Index(c)].up; }
  void PressCommand(Command c);
  void ReleaseCommand(Command c);
  bool AnyNavigationDown() const;  // Up, Down, Left, Right, Next, Previous or Submit
  // "shield", "pause", "submit", "up", "down", "left", "right", "next", "previous".
  static std::string_view CommandName(Command c);
  // False for a name that is none of those.
  static bool CommandFromName(std::string_view name, Command& out);

  // The shield's aim turned by keys: held turn keys (-1 left .. 1 right) turn it at
  // AIM_TURN_RATE in scaled time, so a pause freezes it, up to AIM_MAX either side; it
  // stays where it is left. It reads as the "Horizontal" and "Vertical" key axes.
  static constexpr float AIM_TURN_RATE = 2.4f;  // radians per second
  static constexpr float AIM_MAX = 1.47f;       // radians, about 84 degrees: as far as the stick turns it
  void SetTurn(float direction);
  void CentreAim();
  float aimAngle() const { return aimAngle_; }

  // What was pressed this frame by name (a key's or a pad button's), for rebinding.
  const std::string& keyPressed() const { return keyPressed_; }
  const std::string& padButtonPressed() const { return padButtonPressed_; }
  void SetKeyPressed(std::string name);
  void SetPadButtonPressed(std::string name);

  // The bindable commands' keys and pad buttons, by the backend's names. The game loads
  // and stores them; the backend reads them for every event.
  struct Binding {
    std::string key;
    std::string padButton;
  };
  // Besides these, Escape is always back, Tab and Shift+Tab move the focus, Space and the
  // keypad's Enter press too, and A and D turn unless given to another action of play; a
  // pad's stick and D-pad always turn.
  struct Bindings {
    Binding shield{"Space", "a"};
    Binding pause{"P", "start"};
    Binding back{"Backspace", "b"};
    Binding turnLeft{"Left", ""};  // keys only: a pad turns with its stick
    Binding turnRight{"Right", ""};
    Binding menuUp{"Up", "dpup"};
    Binding menuDown{"Down", "dpdown"};
    Binding menuLeft{"Left", "dpleft"};
    Binding menuRight{"Right", "dpright"};
    Binding menuPress{"Return", "a"};

    struct Menu {
      const Binding& binding;
      Command command;
    };
    // The menu's bindings with the command each gives.
    std::array<Menu, 5> menu() const {
      return {{{menuUp, Command::Up},
               {menuDown, Command::Down},
               {menuLeft, Command::Left},
               {menuRight, Command::Right},
               {menuPress, Command::Submit}}};
    }
    // False when the key is given to an action of play (A and D turn only while spare).
    bool Spare(std::string_view key) const;
  };
  Bindings bindings;

  void SetSource(InputSource* source) { source_ = source; }
  InputSource* source() const { return source_; }
  void SetListener(InputListener* listener) { listener_ = listener; }
  InputListener* listener() const { return listener_; }

  static Input& Current();

private:
  struct Axis {
    std::string name;
    float virtualValue = 0;
    float deviceValue = 0;
    float keyValue = 0;  // from the key-turned aim
  };
  struct CommandState {
    bool down = false;
    bool held = false;
    bool up = false;
  };
  static size_t Index(Command c) { return static_cast<size_t>(c); }
  void StepAim();
  Axis& FindOrAddAxis(std::string_view name);

  Scene& scene_;
  InputSource* source_ = nullptr;
  InputListener* listener_ = nullptr;
  bool polling_ = false;  // the source is feeding this frame's input
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  bool backDown_ = false;
  bool inBackground_ = false;
  Device device_ = Device::Pointer;
  glm::vec2 pointerPosition_{0, 0};
  std::vector<Axis> axes_;
  CommandState commands_[static_cast<size_t>(Command::Count)];
  float turn_ = 0;
  float aimAngle_ = 0;
  std::string keyPressed_;
  std::string padButtonPressed_;
};

// Hears everything a frame's input is fed, in order, for a recorder. Called around the
// source's Poll and from each feeding call; it must not feed input itself.
class InputListener {
public:
  virtual ~InputListener() = default;
  virtual void BeforePoll(Input& /*input*/) {}
  virtual void AfterPoll(Input& /*input*/) {}
  virtual void OnPressDown(glm::vec2 /*position*/) {}
  virtual void OnPointerMove(glm::vec2 /*position*/) {}
  virtual void OnPressUp(glm::vec2 /*position*/) {}
  virtual void OnBack() {}
  virtual void OnDeviceAxis(std::string_view /*name*/, float /*value*/) {}
  virtual void OnBackground(bool /*background*/) {}
  // A key or pad command going down or up (only a change is news).
  virtual void OnCommand(Input::Command /*command*/, bool /*down*/) {}
  // The held turn keys' direction, when it changes.
  virtual void OnTurn(float /*direction*/) {}
  // The backend putting the key aim back ahead (the game's own calls are not input).
  virtual void OnCentreAim() {}
  // The name of the key or pad button pressed this frame, for rebinding.
  virtual void OnKeyName(std::string_view /*name*/) {}
  virtual void OnPadButtonName(std::string_view /*name*/) {}
};

// Plays back a list of input events on given frames, for tests and recorded demos.
class ScriptedInput : public InputSource {
public:
  enum class Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    Back,
    Axis,
    Background,
    Foreground,
    CommandDown,
    CommandUp,
    Turn,  // `value` is the direction
    CentreAim,
    KeyName,        // `axis` holds the name
    PadButtonName,  // `axis` holds the name
  };
  struct Event {
    int64_t frame;
    Kind kind;
    glm::vec2 position{0, 0};
    std::string axis;
    float value = 0;
    Input::Command command = Input::Command::Shield;  // CommandDown and CommandUp
  };

  explicit ScriptedInput(const Time& time) : time_(time) {}
  // Events may be added in any order; those of one frame keep the order they were added.
  void Add(Event event);
  void PointerDown(int64_t frame, glm::vec2 at) { Add({frame, Kind::PointerDown, at, {}, 0}); }
  void PointerMove(int64_t frame, glm::vec2 at) { Add({frame, Kind::PointerMove, at, {}, 0}); }
  void PointerUp(int64_t frame, glm::vec2 at) { Add({frame, Kind::PointerUp, at, {}, 0}); }
  void Back(int64_t frame) { Add({frame, Kind::Back, {}, {}, 0}); }
  void Axis(int64_t frame, std::string name, float value) { Add({frame, Kind::Axis, {}, std::move(name), value}); }
  void CommandDown(int64_t frame, Input::Command c) { Add({frame, Kind::CommandDown, {}, {}, 0, c}); }
  void CommandUp(int64_t frame, Input::Command c) { Add({frame, Kind::CommandUp, {}, {}, 0, c}); }
  void Turn(int64_t frame, float direction) { Add({frame, Kind::Turn, {}, {}, direction}); }
  void Poll(Input& input) override;
  // Feeds one event of `kind` into `input`; `axis` and `value` are for Kind::Axis,
  // `command` for the command kinds, `value` for Kind::Turn, `axis` for the names.
  static void Feed(Input& input, Kind kind, glm::vec2 position, std::string_view axis, float value,
                   Input::Command command = Input::Command::Shield);

private:
  const Time& time_;
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
