/*
 * Finds changed save files by comparing each one's time and size with the last frame's, and asks
 * the page for one flush however many changed.
 */
#include "platform/web/WebStore.h"

#include <sys/stat.h>

extern "C" {  // web-library.js
void bulwark_store_flush();
int bulwark_store_idle();
}

namespace platform {

void WebStore::AfterFrame() {
  bool changed = false;
  for (size_t i = 0; i < files_.size(); ++i) {
    struct stat st {};
    const std::string path = std::string(kFolder) + "/" + files_[i];
    // Stays at -1 for a missing file, so one that appears or vanishes counts as changed too.
    Seen now;
    if (::stat(path.c_str(), &st) == 0)
      now = {static_cast<double>(st.st_mtim.tv_sec) * 1e3 + static_cast<double>(st.st_mtim.tv_nsec) / 1e6,
             static_cast<long long>(st.st_size)};
    changed = changed || !(now == seen_[i]);
    seen_[i] = now;
  }
  if (!changed) return;
  ++copies_;
  bulwark_store_flush();
}

bool WebStore::Idle() { return bulwark_store_idle() != 0; }

}  // namespace platform
