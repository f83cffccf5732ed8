#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/replay/StateSample.h"
#include "engine/replay/TextBuffer.h"

namespace engine {

class Time;

// Writes the current game as a recording (Recording's text form) while it is played:
// listens to the input layer, so it hears the window, the bot and scripts alike. The
// text lives in blocks of kDefaultCapacity reserved up front; a frame appends a few
// short lines and allocates nothing, and a full block is followed by a new one, never
// copied, so a crash handler can write it out at any moment. A sample of the game's state goes in every
// kCheckEveryFrames frames.
class Recorder : public InputListener {
public:
  static constexpr int64_t kCheckEveryFrames = 300;
  static constexpr size_t kDefaultCapacity = size_t{8} << 20;  // bytes a block: a couple of hours in a window

  Recorder(const Time& time, StateProbe* probe, size_t capacity = kDefaultCapacity);

  // The header; once, before the first frame.
  void Begin(std::string_view build, uint64_t seed, std::string_view settingsJson, std::string_view optionsJson = "{}");

  void BeforePoll(Input& input) override;
  void AfterPoll(Input& input) override;
  void OnPressDown(glm::vec2 position) override { Point("down", position); }
  void OnPointerMove(glm::vec2 position) override { Point("move", position); }
  void OnPressUp(glm::vec2 position) override { Point("up", position); }
  void OnBack() override { Bare("back"); }
  void OnDeviceAxis(std::string_view name, float value) override;
  void OnBackground(bool background) override { Bare(background ? "background" : "foreground"); }
  void OnCommand(Input::Command command, bool down) override;
  void OnTurn(float direction) override;
  void OnCentreAim() override { Bare("centre-aim"); }
  void OnKeyName(std::string_view name) override { Named("key", name); }
  void OnPadButtonName(std::string_view name) override { Named("pad", name); }

  // The whole recording up to now as a complete file: the text so far, the state now, an
  // end line with `reason` and the check line that seals it.
  std::string Finished(std::string_view reason);

  // What is written so far, without an end line; what a crash handler writes out.
  const TextBuffer& text() const { return text_; }
  int64_t frame() const;

private:
  void StartLine(int64_t frame);
  void Point(std::string_view what, glm::vec2 position);
  void Bare(std::string_view what);
  void Named(std::string_view what, std::string_view name);
  void State(TextBuffer& out, int64_t frame);

  const Time& time_;
  StateProbe* probe_;
  TextBuffer text_;
  StateSample sample_;
  float lastFrameSeconds_;
  glm::vec2 lastSize_{540, 960};
};

}  // namespace engine
