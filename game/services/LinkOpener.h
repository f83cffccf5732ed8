#pragma once
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

// Opens a link that came from outside (a fetched list, an ad) in the system's handler
// (a browser or the store), never through a shell: web and store links only. Anything
// else is left unopened with one log line, "WHO: link not opened (...)". An empty link
// does nothing. True when the link was handed to the system.
bool OpenCheckedLink(engine::Scene& scene, const std::string& url, std::string_view who);

}  // namespace game
