#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/SettingsStore.h"
#include "engine/io/WriteStep.h"

// The program's durable write steps, seen from outside; off unless the environment asks.
// BULWARK_WRITE_JOURNAL=FILE appends one line per step to FILE ("settings: committed",
// "recording: in place", ...), each with a single write so a kill right after keeps it;
// BULWARK_KILL_AT_WRITE=N kills the program with SIGKILL right after its Nth step. The
// crash harness uses both to kill the real program at every step in turn.
class WritePoints {
public:
  WritePoints();  // reads the environment
  ~WritePoints();
  WritePoints(const WritePoints&) = delete;
  WritePoints& operator=(const WritePoints&) = delete;

  bool on() const { return journal_ >= 0 || killAt_ > 0; }
  // A step of `file` has been reached: journaled, then the kill when it is the Nth.
  void Reached(std::string_view file, std::string_view step);
  // The steps of `file`, for the code that writes it; empty while off.
  engine::WriteStep StepsOf(std::string file);
  // The settings store's hook (empty while off); once `Watch` names the store, it also
  // journals the values each transaction writes as it begins.
  engine::SettingsStore::WriteHook SettingsHook();
  void Watch(const engine::SettingsStore& store) { store_ = &store; }

  // Every key the game owns as the store holds it ("-" for none), on one line.
  static std::string OwnedValues(const engine::SettingsStore& store);
  static constexpr const char* kBeginPrefix = "settings begin ";  // a journal line, not a step

private:
  void Journal(const std::string& line);

  int journal_ = -1;
  int64_t killAt_ = 0;
  int64_t reached_ = 0;
  const engine::SettingsStore* store_ = nullptr;
  bool inTransaction_ = false;
};
