#include "game/core/Progression.h"

#include <cstdio>
#include <cstdlib>

namespace game {

std::string StageField(int stage) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", stage);
  return text;
}

std::string ScoreField(float score) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(score));
    if (std::strtof(text, nullptr) == score) break;
  }
  return text;
}

namespace {
void Send(engine::ProgressionStatus status, int stage, const std::string& score) {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return;
  scene->System<engine::AnalyticsService>().sink().AddProgressionEvent(status, engine::Application::version,
                                                                       StageField(stage), score);
}
}  // namespace

void SendProgression(engine::ProgressionStatus status, int stage) { Send(status, stage, ""); }
void SendProgression(engine::ProgressionStatus status, int stage, float score) { Send(status, stage, ScoreField(score)); }

}  // namespace game
