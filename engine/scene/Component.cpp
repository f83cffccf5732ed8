/*
 * Links a component to its object, its scene's update list and its running tasks. The object
 * pointer is null until the component is attached, and the scene is reached through it. The task
 * list is the record of ownership that stopping relies on.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() {
  if (!object_) return;
  StopAllTasks();
  if (live_ || pendingStart_) object_->scene().updateList().Remove(*this);
}

void Component::Update() { noUpdate_ = true; }
void Component::AfterUpdate() { noAfterUpdate_ = true; }

Transform& Component::transform() const { return object_->transform; }
Scene& Component::scene() const { return object_->scene(); }
bool Component::isLiveAndEnabled() const { return enabled && object_->liveInTree(); }

TaskHandle Component::StartTask(Task task) {
  if (!object_ || !object_->liveInTree()) {
    Log::Current().Debug("StartTask refused: '" + (object_ ? object_->name : std::string("?")) + "' is inactive");
    return {};
  }
  return scene().tasks.Start(std::move(task), *this);
}

void Component::StopTask(TaskHandle task) {
  // An empty handle or another owner's task is ignored.
  if (!task || !OwnsTask(task)) return;
  ReleaseTask(task);
  scene().tasks.Stop(task);
}

void Component::StopAllTasks() {
  while (!tasks_.empty()) {
    // Taken off the list before it is stopped, so each pass shortens the list, and a ReleaseTask
    // for the same handle finds nothing to erase.
    TaskHandle h = tasks_.back();
    tasks_.pop_back();
    scene().tasks.Stop(h);
  }
}

void Component::ReleaseTask(TaskHandle h) {
  auto it = std::find(tasks_.begin(), tasks_.end(), h);
  if (it != tasks_.end()) tasks_.erase(it);
}

bool Component::OwnsTask(TaskHandle h) const { return std::find(tasks_.begin(), tasks_.end(), h) != tasks_.end(); }

}  // namespace engine
