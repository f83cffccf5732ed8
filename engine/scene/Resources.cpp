/*
 * Keeps build functions and texts by path, and turns a template into a live object tree. Both
 * `BuildObject` overloads follow one order: create the root, force it inactive, run the build
 * function, then restore its switch, which is the step that fires the wake hooks. Failed lookups
 * return null, and passing that null on to `BuildObject` gives null again.
 */
#include "engine/scene/Resources.h"

#include "engine/scene/Scene.h"

namespace engine {

namespace {
// "Prefabs/UI/HomeScreen" has its last slash at index 10 and gives "HomeScreen"; "Stage" has none
// and is returned whole.
std::string LastPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

// One counter serves all paths, so registering A, B and A again gives versions 1, 2 and 3. The
// second A replaces the contents of the same map entry, so a pointer from an earlier `Find` sees
// the new template.
void Resources::Register(std::string path, std::function<void(SceneObject&)> build, bool active) {
  ObjectTemplate t{path, std::move(build), active, ++registered_};
  templates_.insert_or_assign(std::move(path), std::move(t));
}

void Resources::RegisterText(std::string path, std::string text) {
  texts_.insert_or_assign(std::move(path), std::move(text));
}

const ObjectTemplate* Resources::Find(std::string_view path) const {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    scene_.log.Debug("Resources: no template at '" + std::string(path) + "'");
    return nullptr;
  }
  return &it->second;
}

const std::string* Resources::FindText(std::string_view path) const {
  auto it = texts_.find(path);
  if (it == texts_.end()) {
    scene_.log.Debug("Resources: no text at '" + std::string(path) + "'");
    return nullptr;
  }
  return &it->second;
}

SceneObject* Resources::BuildObject(const ObjectTemplate* objectTemplate, SceneObject* parent) {
  if (!objectTemplate) {
    scene_.log.Debug("BuildObject: the template is empty");
    return nullptr;
  }
  SceneObject* root = scene_.CreateObject(LastPart(objectTemplate->path), parent);
  // Built inactive, so that no hook runs on a half-built tree.
  root->switchedOn_ = false;
  root->liveInTree_ = false;
  root->templatePath_ = objectTemplate->path;
  if (objectTemplate->build) objectTemplate->build(*root);
  root->SetSwitchedOn(objectTemplate->active);
  return root;
}

// The copy is a fresh run of the build function. Only the name, local placement and own switch
// come from the original; later changes to its children or components are not carried over.
SceneObject* Resources::BuildObject(const SceneObject* original, SceneObject* parent) {
  if (!original) {
    scene_.log.Debug("BuildObject: the original object is empty");
    return nullptr;
  }
  auto it = templates_.find(original->templatePath());
  if (it == templates_.end()) {
    scene_.log.Debug("BuildObject: '" + original->name + "' was not built from a template");
    return nullptr;
  }
  const ObjectTemplate& t = it->second;
  SceneObject* root = scene_.CreateObject(original->name, parent);
  root->switchedOn_ = false;
  root->liveInTree_ = false;
  root->templatePath_ = t.path;
  if (t.build) t.build(*root);
  // Placement is set before the switch, so wake hooks already see it.
  root->transform.localPosition = original->transform.localPosition;
  root->transform.localRotation = original->transform.localRotation;
  root->transform.localScale = original->transform.localScale;
  root->SetSwitchedOn(original->switchedOn());
  return root;
}

const ObjectTemplate* Resources::Load(std::string_view path) { return Scene::Current()->resources.Find(path); }

const std::string* Resources::LoadText(std::string_view path) { return Scene::Current()->resources.FindText(path); }

}  // namespace engine
