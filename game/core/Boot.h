#pragma once
#include <functional>
#include <vector>

#include "engine/scene/SingletonComponent.h"
#include "engine/time/Task.h"

namespace game {

// The game's start-up, one frame task before anything is playable: the steps the scene
// lists (the screens made, the managers' preloads, the hand-over to the menu) run in
// order, and how far it has come is the share of the steps' weights done.
class Boot : public engine::SingletonComponent<Boot> {
public:
  struct Step {
    const char* name;  // what it makes ready, for the debug log
    int weight;        // its share of the loading bar
    std::function<engine::Task()> run;
  };
  std::vector<Step> steps;  // set by the scene, in order

  void Start() override;

  float progress() const { return total_ > 0 ? static_cast<float>(done_) / static_cast<float>(total_) : 0.0f; }
  bool finished() const { return finished_; }

private:
  engine::Task Run();

  int done_ = 0;
  int total_ = 0;
  bool finished_ = false;
};

}  // namespace game
