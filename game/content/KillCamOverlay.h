#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class KillCam;

// The replay of a fatal hit on a canvas of its own over the screens: a title, how far it
// has played, and the skip button. Hidden until it plays.
KillCam& BuildKillCam(engine::SceneObject& canvasRoot);

}  // namespace game
