#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Scene.h"

namespace game {

// The files a designer tunes (content/*.json): read from the content folder when there
// is one and checked, else their built-in copies. A file that cannot be played is one
// error line naming the file, the line and the field, and its built-in copy plays.
class ContentLibrary : public engine::SceneSystem {
public:
  explicit ContentLibrary(engine::Scene& scene) : scene_(scene) {}

  // Folders to look in, in order; the first that exists is the content folder. With
  // none (the default) only the built-in copies play.
  void SetSearchDirs(std::vector<std::filesystem::path> dirs);
  const std::filesystem::path& folder() const { return folder_; }

  // Throws (a FieldError, to name the field) for a value that cannot be played.
  using Check = std::function<void(const nlohmann::json&)>;
  // The text of `fileName` that plays: the folder's copy when it reads and passes
  // `check`, else the built-in one.
  std::string Read(std::string_view fileName, const Check& check);

  // By file name, a fingerprint of the text that plays now (the last read of each file),
  // so a recording can carry which content it was played with.
  const std::map<std::string, std::string>& fingerprints() const { return fingerprints_; }
  static std::string Fingerprint(std::string_view text);

  // Reading the files again in place (F5): on in a debug build, or when the app asks.
  bool reloadEnabled = engine::Application::isDebugBuild;
  void OnReload(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void Reload();

  // Files larger than this are refused unread.
  static constexpr std::uintmax_t MAX_FILE_BYTES = 4 * 1024 * 1024;

private:
  std::string Choose(std::string_view fileName, const Check& check);
  bool ReadFile(const std::filesystem::path& path, std::string& text);
  void Refuse(const std::filesystem::path& path, const std::string& why);

  engine::Scene& scene_;
  std::filesystem::path folder_;
  std::vector<std::function<void()>> listeners_;
  std::map<std::string, std::string> fingerprints_;
};

}  // namespace game
