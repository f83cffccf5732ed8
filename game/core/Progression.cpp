/*
 * Turns a stage number and an optional distance score into text and passes both to the current
 * scene's analytics sink with the app version.
 */
#include "game/core/Progression.h"

#include <charconv>
#include <cstdio>

#include "engine/app/NumberText.h"

namespace game {

std::string StageField(int stage) {
  char text[16];
  // Pads to five digits but cuts nothing: 7 gives "00007", 123456 stays whole, and any 32-bit int
  // fits the 16 bytes.
  std::snprintf(text, sizeof text, "%05d", stage);
  return text;
}

std::string ScoreField(float score) {
  // Shortest text that reads back as the same float: 30 gives "30", 33.5 gives "33.5".
  char text[32];
  const auto result = engine::FloatToChars(text, text + sizeof text, score);
  return std::string(text, result.ptr);
}

namespace {
void Send(engine::ProgressionStatus status, int stage, const std::string& score) {
  engine::Scene* scene = engine::Scene::Current();
  // With no current scene the event is dropped, not queued.
  if (!scene) return;
  scene->System<engine::AnalyticsService>().sink().AddProgressionEvent(status, engine::Application::version,
                                                                       StageField(stage), score);
}
}  // namespace

void SendProgression(engine::ProgressionStatus status, int stage) { Send(status, stage, ""); }
void SendProgression(engine::ProgressionStatus status, int stage, float score) {
  Send(status, stage, ScoreField(score));
}

}  // namespace game
