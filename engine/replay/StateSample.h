#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

// A few named figures of a game's state, taken every so often while recording and
// compared while replaying. Fixed size, so taking one allocates nothing.
struct StateSample {
  static constexpr int kMaxFields = 10;
  static constexpr size_t kNameSize = 24;
  struct Field {
    std::array<char, kNameSize> name{};
    double number = 0;    // a count or a quantity
    uint64_t digest = 0;  // a hash of many values (positions), when `isDigest`
    bool isDigest = false;
    bool operator==(const Field& other) const {
      return std::strcmp(name.data(), other.name.data()) == 0 && isDigest == other.isDigest &&
             (isDigest ? digest == other.digest : number == other.number);
    }
  };
  std::array<Field, kMaxFields> fields{};
  int count = 0;

  void AddNumber(const char* name, double value);
  void AddDigest(const char* name, uint64_t value);
  // One line, "what differed": "score 12 -> 14, bullet-positions differ"; empty when equal.
  std::string Differences(const StateSample& actual) const;

private:
  Field& Next(const char* name);
};

// Hashes values in the order given (FNV-1a over their bytes).
class Digest {
public:
  void Add(const void* data, size_t size);
  void Add(float v) { Add(&v, sizeof v); }
  void Add(int64_t v) { Add(&v, sizeof v); }
  uint64_t value() const { return hash_; }

private:
  uint64_t hash_ = 1469598103934665603ull;
};

// Takes a sample of the game's state; the game provides it, the recorder calls it.
class StateProbe {
public:
  virtual ~StateProbe() = default;
  virtual void Sample(StateSample& out) = 0;
};

}  // namespace engine
