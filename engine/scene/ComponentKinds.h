#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// Remembers, per scene, which component classes are a kind of which looked-up class, so a
// look-up by class costs a table read after the first time a pair is met, not a cast.
// Classes are numbered by TypeSlot.
class ComponentKinds {
public:
  using Test = bool (*)(const Component*);

  // Whether a component of class `have` is a `want`; `test` answers the first time.
  bool Is(size_t want, size_t have, const Component* c, Test test) {
    if (want < table_.size() && have < table_[want].size()) {
      const uint8_t known = table_[want][have];
      if (known != kUnknown) return known == kYes;
    }
    return Learn(want, have, c, test);
  }

private:
  enum : uint8_t { kUnknown = 0, kYes, kNo };
  bool Learn(size_t want, size_t have, const Component* c, Test test);

  std::vector<std::vector<uint8_t>> table_;  // [want][have]
};

}  // namespace engine
