#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/replay/StateSample.h"

namespace engine {

// A played game as data: what it started from and every input event with its frame.
//
// The text form, one item a line ('#' starts a comment line):
//   bulwark-recording 2              a recording the game wrote; "bulwark-recording 1" is an
//                                    input script, written by hand, which needs none of the
//                                    header, samples or check and cannot be verified
//   build <id>                       the build that made it
//   seed <n>                         the run's random seed (a script's default 1)
//   settings <json object>           the settings store as the run began (a script's default empty)
//   options <json object>            the run's choices that shape play (the app reads them)
//   machine <text> / log <text>      notes a bug report adds; anywhere, kept as they are
//   <frame> size <w> <h>             the screen in pixels from this frame on (default 540 960)
//   <frame> dt <seconds>             real length of this frame and the next (default 1/30)
//   <frame> down|move|up <x> <y>     the primary pointer, pixels, y from the bottom
//   <frame> back                     the back key
//   <frame> axis <name> <value>      a device axis (a pad's stick)
//   <frame> press|release <command>  a key or pad command: shield, pause, submit, up, down,
//                                    left, right, next, previous
//   <frame> turn <direction>         the held turn keys, -1 (left) to 1 (right), 0 for none
//   <frame> centre-aim               the key aim put back ahead
//   <frame> key|pad <name>           the key or pad button pressed, by name (to the line's end)
//   <frame> background|foreground    the app leaves or returns to the screen
//   <frame> state <name>=<v> ...     the state after that frame; <v> is a number or #<hex digest>
//   <frame> end [reason]             the last frame; it must be there, or the file is cut short
//   check <samples> <digest>         a recording's seal over all the text before it (RecordingCheck);
//                                    only notes and comments may follow
// Frames count from 1 and never go back. A recording names its build, seed, settings and
// options before its first event.
struct Recording {
  static constexpr std::string_view kMagic = "bulwark-recording 2";
  static constexpr std::string_view kScriptMagic = "bulwark-recording 1";
  static constexpr float kDefaultFrameSeconds = 1.0f / 30.0f;

  using Kind = ScriptedInput::Kind;
  struct Event {
    int64_t frame = 0;
    Kind kind = Kind::Back;
    glm::vec2 value{0, 0};                            // a position, or an axis value in x
    int axis = -1;                                    // index into axisNames (an axis, key or pad button name)
    Input::Command command = Input::Command::Shield;  // press and release
  };
  struct ScreenSize {
    int64_t frame = 0;
    glm::vec2 pixels{0, 0};
  };
  struct Check {
    int64_t frame = 0;
    StateSample state;
  };
  struct FrameTime {
    int64_t frame = 0;
    float seconds = kDefaultFrameSeconds;
  };

  bool script = false;  // an input script: no header, samples or check to hold it to
  std::string build;
  uint64_t seed = 1;
  std::string settings = "{}";
  std::string options = "{}";
  std::vector<std::string> axisNames;  // and key and pad button names
  std::vector<std::string> notes;      // machine and log lines, as written
  std::vector<Event> events;
  std::vector<ScreenSize> sizes;
  std::vector<Check> checks;
  std::vector<FrameTime> frameTimes;
  int64_t endFrame = 0;
  std::string endReason;

  // Reads the text form; false with `error` saying where and what when anything is off,
  // including a file cut short. Never throws.
  static bool Parse(std::string_view text, Recording& out, std::string& error);
};

}  // namespace engine
