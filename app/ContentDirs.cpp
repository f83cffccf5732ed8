/*
 * A given folder is returned alone, unchecked; otherwise the running program's path gives two
 * candidates, or none if unreadable.
 */
#include "app/ContentDirs.h"

std::vector<std::filesystem::path> ContentDirs(const std::string& given) {
  if (!given.empty()) return {given};
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path bin = program.parent_path();
  return {bin / "content", bin.parent_path() / "share" / "bulwark" / "content"};
}
