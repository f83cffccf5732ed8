#pragma once
#include <string>

#include "engine/sdk/Analytics.h"

namespace game {

// The analytics progression events: the app version, the stage as five digits
// ("00007"), and for Complete and Fail the distance `score` as text.
std::string StageField(int stage);
std::string ScoreField(float score);  // the shortest text that reads back as the same float
void SendProgression(engine::ProgressionStatus status, int stage);
void SendProgression(engine::ProgressionStatus status, int stage, float score);

}  // namespace game
