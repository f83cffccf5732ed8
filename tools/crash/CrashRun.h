#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// One launch of the game in a child process, killed on purpose: after its Nth store
// write point (a key written inside a transaction, or a commit), or by the parent after
// a random delay. The child journals every transaction it begins and commits, so the
// parent can tell which state the settings file must hold afterwards.
class CrashRun {
public:
  struct Outcome {
    bool killed = false;  // the child died by SIGKILL (else it ran its frames out)
    bool ok = false;      // the file holds a state the game can reach and no commit was lost
    std::string error;    // why not, when !ok
    int stage = 0;        // the saved stage afterwards
    int elapsedMs = 0;    // from the fork to the child's end
  };

  CrashRun(std::filesystem::path dir, uint64_t seed, int64_t frames)
      : dir_(std::move(dir)), seed_(seed), frames_(frames) {}

  // killAtWrite > 0: the child kills itself at that write point; killAfterMs > 0: the
  // parent kills it after that long; neither: it runs its frames out.
  Outcome Launch(int killAtWrite, int killAfterMs);

private:
  [[noreturn]] void Child(int killAtWrite);
  Outcome Check(bool killed) const;

  std::filesystem::path dir_;
  uint64_t seed_;
  int64_t frames_;
};
