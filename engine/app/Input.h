#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Input;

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

  // The larger in magnitude of the virtual value (the on-screen joystick) and the
  // device value (arrow keys, a gamepad stick), clamped to [-1, 1]. Unknown axes read 0.
  float GetAxis(std::string_view name) const;
  void SetVirtualAxis(std::string_view name, float value);
  void SetDeviceAxis(std::string_view name, float value);

  bool multiTouchEnabled = true;
  glm::vec2 screenSize{540, 960};  // pixels; the backend keeps it current

  // Feeding, from an InputSource during Poll (or directly in tests).
  void PressPointer(glm::vec2 position);
  void MovePointer(glm::vec2 position);
  void ReleasePointer(glm::vec2 position);
  void PressBack() { backDown_ = true; }
  void SetInBackground(bool background);
  bool inBackground() const { return inBackground_; }

  void SetSource(InputSource* source) { source_ = source; }
  InputSource* source() const { return source_; }

  static Input& Current();

private:
  struct Axis {
    std::string name;
    float virtualValue = 0;
    float deviceValue = 0;
  };
  Axis& FindOrAddAxis(std::string_view name);

  Scene& scene_;
  InputSource* source_ = nullptr;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  bool backDown_ = false;
  bool inBackground_ = false;
  glm::vec2 pointerPosition_{0, 0};
  std::vector<Axis> axes_;
};

// Plays back a list of input events on given frames, for tests and recorded demos.
class ScriptedInput : public InputSource {
public:
  enum class Kind { PointerDown, PointerMove, PointerUp, Back, Axis, Background, Foreground };
  struct Event {
    int64_t frame;
    Kind kind;
    glm::vec2 position{0, 0};
    std::string axis;
    float value = 0;
  };

  explicit ScriptedInput(const Time& time) : time_(time) {}
  // Events may be added in any order; those of one frame keep the order they were added.
  void Add(Event event);
  void PointerDown(int64_t frame, glm::vec2 at) { Add({frame, Kind::PointerDown, at, {}, 0}); }
  void PointerMove(int64_t frame, glm::vec2 at) { Add({frame, Kind::PointerMove, at, {}, 0}); }
  void PointerUp(int64_t frame, glm::vec2 at) { Add({frame, Kind::PointerUp, at, {}, 0}); }
  void Back(int64_t frame) { Add({frame, Kind::Back, {}, {}, 0}); }
  void Axis(int64_t frame, std::string name, float value) { Add({frame, Kind::Axis, {}, std::move(name), value}); }
  void Poll(Input& input) override;

private:
  const Time& time_;
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
