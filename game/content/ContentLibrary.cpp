/*
 * Supplies the text of content files, from a folder on disk if one was found and its copy passes,
 * otherwise from the built-in copy. Read gets the text from Choose, which loads, parses and checks
 * the folder's file. A failure at one of these steps is logged through Refuse and falls back for
 * that file alone. SetSearchDirs has to run before Read for a folder to count.
 */
#include "game/content/ContentLibrary.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/content/JsonLocator.h"
#include "game/core/BuiltinContent.h"
#include "game/core/FieldError.h"

namespace game {

void ContentLibrary::SetSearchDirs(std::vector<std::filesystem::path> dirs) {
  // The first entry that is a directory wins. An error while looking counts as not found, and
  // clearing first means a failed search leaves the built-in copies in play.
  folder_.clear();
  for (const std::filesystem::path& dir : dirs) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) {
      folder_ = dir;
      scene_.log.Debug("content: playing the files in " + dir.string());
      return;
    }
  }
  if (!dirs.empty()) scene_.log.Debug("content: no content folder found; the built-in copies play");
}

void ContentLibrary::Refuse(const std::filesystem::path& path, const std::string& why) {
  scene_.log.Error("content: " + path.string() + why + "; the built-in copy plays");
}

bool ContentLibrary::ReadFile(const std::filesystem::path& path, std::string& text) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Refuse(path, ": cannot be read (" + ec.message() + ")");
    return false;
  }
  if (size > MAX_FILE_BYTES) {
    Refuse(path, ": " + std::to_string(size) + " bytes is too large for a content file");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // A failed open shows here. An empty file does not, since only the buffer's state fails; it is
  // refused later as not JSON.
  if (!in) {
    Refuse(path, ": cannot be read");
    return false;
  }
  text = buffer.str();
  return true;
}

std::string ContentLibrary::Read(std::string_view fileName, const Check& check) {
  std::string text = Choose(fileName, check);
  // Taken from the text returned, so a refused file records the built-in copy's fingerprint.
  fingerprints_[std::string(fileName)] = Fingerprint(text);
  return text;
}

// FNV-1a, 64 bits: enough to tell two versions of a file apart, not a seal.
std::string ContentLibrary::Fingerprint(std::string_view text) {
  uint64_t hash = 1469598103934665603ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

std::string ContentLibrary::Choose(std::string_view fileName, const Check& check) {
  const std::string builtIn(BuiltinContent(fileName));
  if (folder_.empty()) return builtIn;
  const std::filesystem::path path = folder_ / fileName;
  std::string text;
  if (!ReadFile(path, text)) return builtIn;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Its own text says where, by line and column; what follows is the reason.
    std::string why = e.what();
    if (const size_t colon = why.find(": ", why.find("column")); colon != std::string::npos)
      why = why.substr(colon + 2);
    // The parser counts bytes from 1: byte 5 gives offset 4, and 0 stays 0 instead of wrapping
    // round.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    Refuse(path, ":" + std::to_string(JsonLocator::LineAt(text, offset)) + ": not JSON: " + why);
    return builtIn;
  }
  try {
    check(doc);
  } catch (const FieldError& e) {
    const std::string field = e.pointer.empty() ? "the whole file" : "field " + e.pointer;
    Refuse(path, ":" + std::to_string(JsonLocator::LineOf(text, e.pointer)) + ": " + field + ": " + e.what());
    return builtIn;
  } catch (const std::exception& e) {
    Refuse(path, ":1: " + std::string(e.what()));
    return builtIn;
  }
  return text;
}

// Reads nothing itself and keeps the folder already chosen; new text comes into play only when a
// listener calls Read again.
void ContentLibrary::Reload() {
  scene_.log.Debug("content: reloading " + (folder_.empty() ? std::string("the built-in copies") : folder_.string()));
  for (const auto& listener : listeners_) listener();
}

}  // namespace game
