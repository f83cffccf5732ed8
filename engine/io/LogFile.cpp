#include "engine/io/LogFile.h"

#include <unistd.h>

#include <system_error>

#include "engine/io/RegularFile.h"

namespace engine {

namespace {
std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
}
}  // namespace

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::filesystem::path& file, std::string& error, int keep) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Something not ours at the log's name is left where it is, with the earlier logs.
  if (!RegularFile::MayReplace(file.string(), error)) return false;
  // The oldest goes first, so every rename has a free name to move to.
  std::filesystem::remove(Numbered(file, keep - 1), ec);
  for (int n = keep - 2; n >= 0; --n) {
    if (std::filesystem::exists(Numbered(file, n), ec))
      std::filesystem::rename(Numbered(file, n), Numbered(file, n + 1), ec);
  }
  // A FIFO or a link planted at the log's name is refused rather than waited on or followed.
  const int fd = RegularFile::OpenToRewrite(file.string(), error);
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    ::close(fd);
    error = "cannot write " + file.string();
    return false;
  }
  path_ = file;
  return true;
}

void LogFile::Write(Log::Level level, std::string_view line) {
  if (!file_) return;
  std::fprintf(file_, "%s%.*s\n", Log::Prefix(level), static_cast<int>(line.size()), line.data());
  std::fflush(file_);
}

}  // namespace engine
