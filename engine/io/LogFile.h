#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/app/Log.h"

namespace engine {

// The log of one run as a file, kept with the files of the runs before it:
// NAME is this run, NAME.1 the run before, up to NAME.(keep-1); older ones are deleted.
// Every line is flushed as it is written, so a crash loses nothing already logged.
class LogFile {
public:
  static constexpr int kRunsKept = 5;

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Creates the folder, moves the earlier runs' files up by one (only regular files: a
  // numbered name holding anything else is passed over), opens a fresh file.
  // False with the reason in `error`; the game then logs to stderr only.
  bool Open(const std::filesystem::path& file, std::string& error, int keep = kRunsKept);
  bool isOpen() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  void Write(Log::Level level, std::string_view line);

private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace engine
