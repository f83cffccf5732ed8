#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class CPVideo;

// The cross-promotion panel, built inactive under the given canvas: the clip as the panel's
// picture (the sprite named "Video"), the app's title below it, and the whole panel a
// button that opens the app's link.
CPVideo& BuildPromoPanel(engine::SceneObject& canvas);

}  // namespace game
