#include "game/effects/VibrateController.h"

#include "engine/scene/Scene.h"
#include "engine/sdk/Haptics.h"

namespace game {

// The haptics service ignores a count of zero or less, so a bad duration is a no-op.
void VibrateController::DoVibrate(int64_t ms) { scene().System<engine::HapticsSystem>().Vibrate(ms); }

}  // namespace game
