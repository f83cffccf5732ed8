#pragma once

namespace engine {

// The version and the commit this program was built from ("0.1.0+1a2b3c4d5e6f", with
// "-dirty" for uncommitted changes). A recording replays exactly only on its own build.
const char* BuildId();

// The commit alone ("1a2b3c4d5e6f", maybe with "-dirty"); empty outside a git checkout.
const char* BuildCommit();

}  // namespace engine
