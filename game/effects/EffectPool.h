#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class Scene;
class SceneObject;
struct ObjectTemplate;
}  // namespace engine

namespace game {

// The copies of one effect template. A copy switches itself off once it is spent and is
// then handed out again, so a frequent effect builds one copy per copy on screen at once,
// not one per event. Copies made before the template was registered again (a content
// reload) are removed and never handed out: every copy shown after a reload is new.
// At most MAX_COPIES are kept; with all of them showing, the one shown longest ago
// starts over at the new place.
class EffectPool {
public:
  static constexpr size_t MAX_COPIES = 16;

  explicit EffectPool(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // A copy to show: an idle one, inactive, or else a new one under `parent`, active as its
  // template is, or else the oldest, switched off. The caller places it and switches it
  // on. Empty when the path names no template (Resources wrote the debug line).
  engine::SceneObject* Take(engine::Scene& scene, engine::SceneObject* parent);

  size_t size() const { return copies_.size(); }

private:
  void DropOldCopies(engine::Scene& scene);

  std::string path_;
  const engine::ObjectTemplate* template_ = nullptr;
  uint64_t version_ = 0;  // the template's, when the copies were made
  struct Copy {
    engine::Ref<engine::SceneObject> object;
    uint64_t takenAt;  // the pool's count of hand-outs when it was last handed out
  };
  engine::SceneObject* HandOut(Copy& copy);

  std::vector<Copy> copies_;
  uint64_t handedOut_ = 0;
};

}  // namespace game
