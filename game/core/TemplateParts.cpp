#include "game/core/TemplateParts.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Scene.h"
#include "engine/scene/SingletonComponent.h"

namespace game {

void ForEachRequiredPart(engine::SceneObject& root,
                         const std::function<void(TemplateParts& owner, const PartList::Part& part)>& visit) {
  std::vector<TemplateParts*> owners;
  root.FindAllInTree<TemplateParts>(owners, true);
  for (TemplateParts* owner : owners) {
    PartList list;
    owner->ListRequiredParts(list);
    for (const PartList::Part& part : list.parts()) visit(*owner, part);
  }
}

std::vector<std::string> MissingParts(engine::SceneObject& root) {
  // An object built in code rather than from a template goes by its name.
  const std::string& where = root.templatePath().empty() ? root.name : root.templatePath();
  std::vector<std::string> missing;
  ForEachRequiredPart(root, [&](TemplateParts& owner, const PartList::Part& part) {
    if (!part.present)
      missing.push_back(where + ": " + engine::ReadableTypeName(typeid(owner)) + " has no " + part.name);
  });
  return missing;
}

std::vector<std::string> CheckTemplateParts(engine::Scene& scene, const std::vector<std::string>& needed) {
  std::vector<std::string> missing;
  // What the scene has built so far in code (the overlays, the managers).
  for (const auto& root : scene.roots())
    for (std::string& line : MissingParts(*root)) missing.push_back(std::move(line));
  // Under an inactive holder no copy wakes, so building them changes nothing in play.
  engine::SceneObject* holder = scene.CreateObject("TemplateCheck");
  holder->SetSwitchedOn(false);
  scene.resources.ForEachTemplate([&](const engine::ObjectTemplate& objectTemplate) {
    engine::SceneObject* copy = scene.resources.BuildObject(&objectTemplate, holder);
    for (std::string& line : MissingParts(*copy)) missing.push_back(std::move(line));
  });
  scene.DestroyAtOnce(holder);
  for (const std::string& path : needed)
    if (!scene.resources.Find(path)) missing.push_back(path + ": no such template");
  return missing;
}

void RequireTemplateParts(engine::Scene& scene, const std::vector<std::string>& needed) {
  const std::vector<std::string> missing = CheckTemplateParts(scene, needed);
  if (missing.empty()) return;
  for (const std::string& line : missing) std::fprintf(stderr, "bulwark: template %s\n", line.c_str());
  std::abort();
}

}  // namespace game
