/*
 * Reads a recording, or a script in the same line format, into a Recording and stops at the first
 * line that breaks the rules. Parse cuts the text into lines and hands each to a Parser, which
 * remembers how far the file has got: first line, header, frame lines, end line, check line. Each
 * stage closes the one before it, so the order of the tests in Line matters. A script may leave
 * out the header and has no check line, while a recording needs both. Finish then decides whether
 * the text was complete.
 */
#include "engine/replay/Recording.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/app/NumberText.h"
#include "engine/replay/RecordingCheck.h"

namespace engine {

namespace {

// Splits off the next space-separated word of `rest`.
std::string_view Word(std::string_view& rest) {
  // From " 12 7" this returns "12" and leaves " 7". An empty result means nothing but spaces was
  // left, which callers use to refuse extra words at the end of a line.
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return word;
}

// Drops leading spaces only; spaces inside and at the end stay part of the text.
std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// The whole text has to be the number: "12x" fails because parsing stops before the end, and a
// value too large for T fails through the error code. `out` may already have been written when
// this returns false.
template <class T>
bool Number(std::string_view text, T& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
// Being plain functions, the float and double overloads are preferred to the template for those
// types.
bool Number(std::string_view text, float& out) {
  if (text.empty()) return false;
  const auto [end, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
bool Number(std::string_view text, double& out) {
  if (text.empty()) return false;
  const auto [end, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Takes bare hex digits without a 0x prefix; more than 64 bits' worth fails.
bool Hex(std::string_view text, uint64_t& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return ec == std::errc() && end == text.data() + text.size();
}

// Exactly two numbers.
bool Pair(std::string_view rest, glm::vec2& out) {
  // && runs left to right, so each Word call takes the next word in turn, and the last one checks
  // that nothing follows.
  return Number(Word(rest), out.x) && Number(Word(rest), out.y) && Word(rest).empty();
}

// Holds the reading state for one text. Methods return false through Fail, which sets the message,
// so a caller can simply pass the result on.
class Parser {
public:
  Parser(Recording& out, std::string& error) : out_(out), error_(error) {}

  bool Line(std::string_view line) {
    ++lineNumber_;
    if (lineNumber_ == 1) {
      // The first line must match exactly and settles which rules hold for the rest: `script`
      // lifts the need for a header and a check line.
      out_.script = line == Recording::kScriptMagic;
      return line == Recording::kMagic || out_.script || Fail(FirstLineError(line));
    }
    // Blank and # lines are skipped before any stage test, so they may stand anywhere after the
    // first line, even after the check line.
    if (line.empty() || line[0] == '#') return true;
    std::string_view rest = line;
    const std::string_view first = Word(rest);
    // Notes are kept as whole lines and, like comments, are tested before the stages, so they may
    // follow the end and check lines.
    if (first == "machine" || first == "log") {
      out_.notes.emplace_back(line);
      return true;
    }
    if (checked_) return Fail("only notes may follow the check line");
    // Tested before ended_ because the check line is the one non-note line allowed after the end
    // line.
    if (first == "check" && !out_.script) return Check(rest);
    if (ended_) return Fail("input after the end line");
    int64_t frame = 0;
    // A line whose first word is a whole number is an event; anything else from here on has to be
    // a header line.
    if (Number(first, frame)) return HeaderComplete() && FrameLine(frame, rest);
    if (sawEvent_) return Fail("'" + std::string(first) + "' must come before the first event");
    if (first == "build") {
      out_.build = Trimmed(rest);
      return Once(kBuild);
    }
    // When Once fails it has already set its own message, and && keeps the seed's message from
    // replacing it.
    if (first == "seed")
      return Once(kSeed) && (Number(Word(rest), out_.seed) || Fail("the seed is not a whole number"));
    if (first == "settings") return Once(kSettings) && Object(rest, out_.settings, "the settings");
    if (first == "options") return Once(kOptions) && Object(rest, out_.options, "the options");
    return Fail("unknown line '" + std::string(first) + "'");
  }

  // Where the line being read starts in the text, for the check line's digest.
  void At(std::string_view whole, size_t offset) {
    whole_ = whole;
    offset_ = offset;
  }

  bool Finish(bool endsWithNewline) {
    if (lineNumber_ == 0) return Fail("the file is empty");
    // Written without Fail because the fault lies in the file as a whole, not in one line; the
    // last frame reached tells how much was written.
    if (!ended_ || !endsWithNewline || (!out_.script && !checked_)) {
      error_ = std::string("the recording is cut short: it has no ") + (ended_ ? "check" : "end") +
               " line (written until frame " + std::to_string(lastFrame_) + ")";
      return false;
    }
    return true;
  }

private:
  std::string FirstLineError(std::string_view line) const {
    // The 18 characters are the format's name and the space after it. A line that has them but is
    // not the known first line is taken for another format version.
    if (line.substr(0, 18) == "bulwark-recording ")
      return "made by a newer version of the recording format (" + std::string(line) + ")";
    return "not a Bulwark recording (the first line should be '" + std::string(Recording::kMagic) + "')";
  }

  bool Object(std::string_view rest, std::string& out, const std::string& what) {
    // The false turns exceptions off, so bad JSON comes back as a discarded value. The parse is
    // only a test: what gets stored is the text itself.
    const nlohmann::json parsed = nlohmann::json::parse(rest, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return Fail(what + " are not a JSON object");
    out = Trimmed(rest);
    return true;
  }

  bool FrameLine(int64_t frame, std::string_view rest) {
    if (frame < 1) return Fail("frames count from 1");
    // Equal frames are fine, since one frame can have several events; only going back is refused.
    if (frame < lastFrame_)
      return Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame_));
    lastFrame_ = frame;
    sawEvent_ = true;
    const std::string_view what = Word(rest);
    using K = Recording::Kind;
    if (what == "down") return Point(frame, K::PointerDown, rest);
    if (what == "move") return Point(frame, K::PointerMove, rest);
    if (what == "up") return Point(frame, K::PointerUp, rest);
    if (what == "size") return Size(frame, rest);
    if (what == "back") return Bare(frame, K::Back, rest);
    if (what == "background") return Bare(frame, K::Background, rest);
    if (what == "foreground") return Bare(frame, K::Foreground, rest);
    if (what == "axis") return Axis(frame, rest);
    if (what == "press") return Command(frame, K::CommandDown, rest);
    if (what == "release") return Command(frame, K::CommandUp, rest);
    if (what == "turn") return Turn(frame, rest);
    if (what == "centre-aim") return Bare(frame, K::CentreAim, rest);
    if (what == "key") return Named(frame, K::KeyName, rest);
    if (what == "pad") return Named(frame, K::PadButtonName, rest);
    if (what == "dt") return FrameSeconds(frame, rest);
    if (what == "state") return State(frame, rest);
    // The end line is itself a frame line, so its frame cannot be lower than that of the last
    // event.
    if (what == "end") {
      ended_ = true;
      out_.endFrame = frame;
      out_.endReason = Trimmed(rest);
      return true;
    }
    return Fail("unknown event '" + std::string(what) + "'");
  }

  bool Point(int64_t frame, Recording::Kind kind, std::string_view rest) {
    Recording::Event e;
    e.frame = frame;
    e.kind = kind;
    if (!Pair(rest, e.value)) return Fail("expected two numbers");
    out_.events.push_back(e);
    return true;
  }

  // Sizes go to their own list, apart from the input events.
  bool Size(int64_t frame, std::string_view rest) {
    Recording::ScreenSize size;
    size.frame = frame;
    if (!Pair(rest, size.pixels)) return Fail("expected two numbers");
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(size.pixels.x >= 1 && size.pixels.y >= 1)) return Fail("a screen size must be positive");
    out_.sizes.push_back(size);
    return true;
  }

  bool Bare(int64_t frame, Recording::Kind kind, std::string_view rest) {
    if (!Word(rest).empty()) return Fail("this event takes nothing after it");
    Recording::Event e;
    e.frame = frame;
    e.kind = kind;
    out_.events.push_back(e);
    return true;
  }

  bool Command(int64_t frame, Recording::Kind kind, std::string_view rest) {
    Recording::Event e;
    e.frame = frame;
    e.kind = kind;
    const std::string_view name = Word(rest);
    if (!Input::CommandFromName(name, e.command) || !Word(rest).empty())
      return Fail("expected a command: shield, pause, submit, up, down, left, right, next or previous");
    out_.events.push_back(e);
    return true;
  }

  bool Turn(int64_t frame, std::string_view rest) {
    Recording::Event e;
    e.frame = frame;
    e.kind = Recording::Kind::Turn;
    // The range is tested only once the number has parsed, and the negated form also refuses NaN.
    if (!Number(Word(rest), e.value.x) || !(e.value.x >= -1 && e.value.x <= 1) || !Word(rest).empty())
      return Fail("expected a turn from -1 to 1");
    out_.events.push_back(e);
    return true;
  }

  bool Named(int64_t frame, Recording::Kind kind, std::string_view rest) {
    // A key or button name is the rest of the line, so it may contain spaces, unlike an axis name,
    // which is one word.
    const std::string name = Trimmed(rest);
    if (name.empty()) return Fail("expected a key or button name");
    Recording::Event e;
    e.frame = frame;
    e.kind = kind;
    e.axis = NameIndex(name);
    out_.events.push_back(e);
    return true;
  }

  // Axis, key and button names share one table, and an event stores the index in `axis`. Names are
  // only ever appended, so earlier indices stay valid: "a", "b", "a" give 0, 1, 0.
  int NameIndex(std::string_view name) {
    for (size_t i = 0; i < out_.axisNames.size(); ++i)
      if (out_.axisNames[i] == name) return static_cast<int>(i);
    out_.axisNames.emplace_back(name);
    return static_cast<int>(out_.axisNames.size() - 1);
  }

  bool Axis(int64_t frame, std::string_view rest) {
    const std::string_view name = Word(rest);
    Recording::Event e;
    e.frame = frame;
    e.kind = Recording::Kind::Axis;
    if (name.empty() || !Number(Word(rest), e.value.x) || !Word(rest).empty())
      return Fail("expected an axis name and a value");
    e.axis = NameIndex(name);
    out_.events.push_back(e);
    return true;
  }

  bool FrameSeconds(int64_t frame, std::string_view rest) {
    Recording::FrameTime t;
    t.frame = frame;
    // Zero is a valid frame length; negative values and NaN are not.
    if (!Number(Word(rest), t.seconds) || !(t.seconds >= 0) || !Word(rest).empty())
      return Fail("expected a frame length in seconds");
    out_.frameTimes.push_back(t);
    return true;
  }

  // Each item is split at its first '='. For "hp=12.5 map=#1f" this adds the number 12.5 under hp
  // and the digest 31 under map. A line with no items still adds a check, which counts towards the
  // total that the check line states.
  bool State(int64_t frame, std::string_view rest) {
    Recording::Check check;
    check.frame = frame;
    for (std::string_view item = Word(rest); !item.empty(); item = Word(rest)) {
      const size_t eq = item.find('=');
      // The name must be non-empty and shorter than kNameSize.
      if (eq == std::string_view::npos || eq == 0 || eq >= StateSample::kNameSize)
        return Fail("a state item is name=value");
      const std::string name(item.substr(0, eq));
      const std::string_view value = item.substr(eq + 1);
      if (check.state.count >= StateSample::kMaxFields) return Fail("too many state items");
      if (!value.empty() && value[0] == '#') {
        uint64_t digest = 0;
        if (!Hex(value.substr(1), digest)) return Fail("a digest is # and hex digits");
        check.state.AddDigest(name.c_str(), digest);
      } else {
        double number = 0;
        if (!Number(value, number)) return Fail("'" + name + "' is not a number");
        check.state.AddNumber(name.c_str(), number);
      }
    }
    out_.checks.push_back(check);
    return true;
  }

  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + what;
    return false;
  }

  // One bit per header line, so kAll is their sum: with build and seed read, header_ is 1 + 2 = 3,
  // and settings and options bring it to 15.
  enum Header { kBuild = 1, kSeed = 2, kSettings = 4, kOptions = 8, kAll = 15 };
  bool Once(Header field) {
    if (header_ & field) return Fail("a header line is given twice");
    header_ |= field;
    return true;
  }
  bool HeaderComplete() {
    // The header is judged at the first event only; after that sawEvent_ answers at once, and Line
    // takes no more header lines.
    if (out_.script || sawEvent_ || header_ == kAll) return true;
    // Names the first missing line in the order the recorder writes them.
    const char* missing = !(header_ & kBuild)      ? "build"
                          : !(header_ & kSeed)     ? "seed"
                          : !(header_ & kSettings) ? "settings"
                                                   : "options";
    return Fail(std::string("no '") + missing +
                "' line before the first event; a recording names its build, seed, settings and options");
  }

  // The seal: every state sample counted and the digest of all the text before it.
  bool Check(std::string_view rest) {
    if (!ended_) return Fail("the check line comes after the end line");
    int64_t samples = 0;
    uint64_t digest = 0;
    if (!Number(Word(rest), samples) || !Hex(Word(rest), digest) || !Word(rest).empty())
      return Fail("expected 'check <samples> <digest>'");
    RecordingCheck check;
    // Digests the text before this line straight from the original input, not from the parsed
    // lines, so skipped comments and notes count too.
    check.Add(whole_.substr(0, offset_));
    // The sample count has to agree three ways: as written in the line, as counted from the text,
    // and as the number of state lines parsed.
    if (check.digest() != digest || samples != check.samples() || samples != static_cast<int64_t>(out_.checks.size()))
      return Fail("the recording was changed after it was written (its check does not match its text)");
    checked_ = true;
    return true;
  }

  Recording& out_;
  std::string& error_;
  int64_t lineNumber_ = 0;
  int64_t lastFrame_ = 0;
  bool sawEvent_ = false;
  bool ended_ = false;
  bool checked_ = false;
  int header_ = 0;
  // A view into the text given to Parse, valid only while that call runs.
  std::string_view whole_;
  size_t offset_ = 0;
};

}  // namespace

bool Recording::Parse(std::string_view text, Recording& out, std::string& error) {
  // Clears results of an earlier parse. The parser fills `out` as it goes, so after a failure it
  // holds whatever was read up to the bad line.
  out = Recording();
  Parser parser(out, error);
  const std::string_view whole = text;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // Accepts Windows line ends by dropping the carriage return before the line is compared or
    // parsed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) {
      error = "the recording holds binary data; it is damaged";
      return false;
    }
    // A last line without its newline is what a cut leaves, unless it is the end line itself.
    if (newline == std::string_view::npos && line.find(" end") == std::string_view::npos) return parser.Finish(false);
    // The offset has to be set before Line runs, because a check line uses it to know where the
    // digested text stops.
    parser.At(whole, static_cast<size_t>(text.data() - whole.data()));
    if (!parser.Line(line)) return false;
    // Reached when the last line has no newline but contains " end". That completes a script; a
    // recording still fails in Finish for want of its check line.
    if (newline == std::string_view::npos) return parser.Finish(true);
    text.remove_prefix(newline + 1);
  }
  return parser.Finish(true);
}

}  // namespace engine
