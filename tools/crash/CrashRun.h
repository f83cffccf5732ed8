#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// Launches of the real program on one data folder, each killed on purpose: right after
// its Nth durable write step (the program journals every step and kills itself at the
// one asked for), or by a timer. After each launch every file it writes is checked: the
// settings store and the analytics outbox whole and ours, every key the game owns as it
// was before or after the transaction a kill cut, every event logged kept exactly once,
// and the last game's recording absent, the previous one or a new one that verifies.
class CrashRun {
public:
  struct Outcome {
    bool killed = false;             // the program died by SIGKILL (else it ran its frames out)
    bool ok = false;                 // every file passed its checks
    std::string error;               // why not, when !ok
    std::vector<std::string> steps;  // the write steps it journaled, in order ("settings: committed")
    int stage = 0;                   // the saved stage afterwards
    int elapsedMs = 0;               // from its start to its end
  };

  // `work` holds the data folder, the journal and the program's output; it must exist.
  CrashRun(std::string program, std::filesystem::path work, int64_t frames);

  // killAtWrite > 0: killed right after that write step; killAfterMs > 0: killed after
  // that long; neither: it runs its frames out.
  Outcome Launch(uint64_t seed, int killAtWrite, int killAfterMs);

private:
  struct Logged {  // the events as the last check found them
    std::string text;
    std::map<int64_t, bool> outbox;    // seq -> shared
    std::set<int64_t> outboxOnly;      // stored, never logged (killed between the two)
    int cutShortLines = 0;             // lines a kill cut, which the next launch ends
    size_t cutAt = std::string::npos;  // where the log's last line, cut short, begins
  };

  int Spawn(const std::vector<std::string>& args, int killAtWrite, int killAfterMs, bool& killed) const;
  std::string CheckSettings(const std::string& journal, int& stage);
  std::string CheckEvents(bool killed);
  std::string CheckRecording();

  std::string program_;
  std::filesystem::path work_, data_, journal_;
  int64_t frames_;
  Logged logged_;
  std::string settled_;    // the owned keys as the last check found them on file
  std::string recording_;  // the last game as the last check found it; empty for none
};
