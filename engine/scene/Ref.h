#pragma once
#include <memory>

namespace engine {

// A weak handle to a scene object or component that may be destroyed: it reads as empty
// once its target is gone, so a stored reference never dangles.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, std::weak_ptr<const void> life) : target_(target), life_(std::move(life)) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}

  T* get() const { return (target_ && !life_.expired()) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    target_ = nullptr;
    life_.reset();
  }

private:
  template <class U>
  friend class Ref;
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

// Objects that Ref can point to carry a life token that dies with them.
class RefTarget {
public:
  RefTarget() = default;
  RefTarget(const RefTarget&) = delete;
  RefTarget& operator=(const RefTarget&) = delete;

protected:
  template <class T>
  Ref<T> MakeRef(T* self) const {
    return Ref<T>(self, life_);
  }

private:
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

}  // namespace engine
