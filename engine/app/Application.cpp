/*
 * Records each requested URL, then passes it to the opener if one is set.
 */
#include "engine/app/Application.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (opener_) opener_(url);
}

}  // namespace engine
