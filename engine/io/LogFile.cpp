#include "engine/io/LogFile.h"

#include <unistd.h>

#include <system_error>
#include <vector>

#include "engine/io/RegularFile.h"

namespace engine {

namespace {
std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
}

bool IsRegular(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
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
  // The names an earlier log may move to, newest first: each numbered name holding one of
  // ours or nothing. A link, a FIFO or a folder there is skipped, never moved, removed or
  // followed; the logs move past it.
  std::vector<std::filesystem::path> slots = {file};
  for (int n = 1; n < keep; ++n)
    if (RegularFile::MayReplace(Numbered(file, n).string(), error)) slots.push_back(Numbered(file, n));
  error.clear();
  // The oldest goes first, so every rename has a free name to move to.
  if (IsRegular(slots.back())) std::filesystem::remove(slots.back(), ec);
  for (size_t i = slots.size() - 1; i-- > 0;)
    if (IsRegular(slots[i])) std::filesystem::rename(slots[i], slots[i + 1], ec);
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
