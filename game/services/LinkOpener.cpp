/*
 * Treats an empty link as nothing to do, logs a refused one under the caller's name, and passes
 * the rest to OpenURL.
 */
#include "game/services/LinkOpener.h"

#include "engine/io/UrlText.h"
#include "engine/scene/Scene.h"

namespace game {

bool OpenCheckedLink(engine::Scene& scene, const std::string& url, std::string_view who) {
  if (url.empty()) return false;
  if (!engine::IsOpenableLink(url)) {
    scene.log.Error(std::string(who) + ": link not opened (only https, http and market): " + url);
    return false;
  }
  scene.app.OpenURL(url);
  return true;
}

}  // namespace game
