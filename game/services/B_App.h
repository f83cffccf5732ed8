#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

// One promoted app of the cross-promotion list. The JSON keys are the field names;
// a missing key leaves its field empty (0 for "Platform"), other keys are ignored.
class B_App {
public:
  std::string VideoURL;  // address of the video to play

  int32_t AppPlatform() const { return Platform; }
  void AppPlatform(int32_t value) { Platform = value; }
  const std::string& AppPackage() const { return Package; }
  void AppPackage(std::string value) { Package = std::move(value); }
  const std::string& AppTitle() const { return Title; }
  void AppTitle(std::string value) { Title = std::move(value); }
  const std::string& AppDescription() const { return Description; }
  void AppDescription(std::string value) { Description = std::move(value); }
  const std::string& AppURL() const { return URL; }
  void AppURL(std::string value) { URL = std::move(value); }

  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(B_App, Platform, Package, Title, Description, URL, VideoURL)

private:
  int32_t Platform = 0;
  std::string Package;
  std::string Title;
  std::string Description;
  std::string URL;
};

}  // namespace game
