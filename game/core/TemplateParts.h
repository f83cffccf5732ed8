#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

// The parts a template hands one component: what it set on the component's fields.
class PartList {
public:
  struct Part {
    const char* name;
    bool present;
    std::function<void()> remove;  // takes the part away, as a template that forgot it would
  };

  template <class T>
  void Required(const char* name, T*& part) {
    parts_.push_back({name, part != nullptr, [&part] { part = nullptr; }});
  }
  const std::vector<Part>& parts() const { return parts_; }

private:
  std::vector<Part> parts_;
};

// A component that a template builds with parts it cannot work without. They are checked
// once, when the scene is built, so that the component's code uses them without asking.
// A part it works without is not listed here: where it is used, it goes through Optional.
class TemplateParts {
public:
  virtual ~TemplateParts() = default;
  virtual void ListRequiredParts(PartList& parts) = 0;
};

// A part a component works without (a bomb's blast, a screen's extra button): the name
// says at the use that its absence is meant, not a slip.
template <class T>
T* Optional(T* part) {
  return part;
}

// Each required part listed by a component under `root`, with the component, in tree order.
void ForEachRequiredPart(engine::SceneObject& root,
                         const std::function<void(TemplateParts& owner, const PartList::Part& part)>& visit);

// One line for each required part missing on a component under `root`:
// "Prefabs/Player/Player: Player has no barrier".
std::vector<std::string> MissingParts(engine::SceneObject& root);

// Checks the objects the scene holds, then builds every template it holds once, out of play (inactive, so no component
// wakes), and lists the required parts missing on them, and each of the `needed` paths that holds no template
// ("Prefabs/Bullet/Bullet3: no such template").
std::vector<std::string> CheckTemplateParts(engine::Scene& scene, const std::vector<std::string>& needed = {});

// The same, for the scene as it is being built: a missing part is a mistake in a template,
// so it stops the program with every line, before anything plays.
void RequireTemplateParts(engine::Scene& scene, const std::vector<std::string>& needed = {});

}  // namespace game
