/*
 * Sums the step weights, then awaits each step in one task.
 */
#include "game/core/Boot.h"

#include <string>

namespace game {

void Boot::Start() {
  total_ = 0;
  for (const Step& step : steps) total_ += step.weight;
  StartTask(Run());
}

engine::Task Boot::Run() {
  for (const Step& step : steps) {
    co_await step.run();
    // Credited only after the step completes: weights 1 and 3 give progress 0.25, then 1.
    done_ += step.weight;
    scene().log.Debug(std::string("boot: ") + step.name + " ready");
  }
  finished_ = true;
}

}  // namespace game
