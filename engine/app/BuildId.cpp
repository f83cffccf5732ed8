#include "engine/app/BuildId.h"

#include <string>

#include "engine/app/Version.h"
#include "engine/app/build_id.h"

namespace engine {

const char* BuildId() {
  // The commit is empty outside a git checkout; the version alone then.
  static const std::string id =
      std::string(BULWARK_VERSION) + (std::string(BULWARK_BUILD_ID).empty() ? "" : "+" BULWARK_BUILD_ID);
  return id.c_str();
}

const char* BuildCommit() { return BULWARK_BUILD_ID; }

}  // namespace engine
