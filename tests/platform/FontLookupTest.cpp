/*
 * Checks which font file FontLookup picks for a family: the family itself when it is installed,
 * another font when it is not, and a readable error when there is none. OnlyTheseFonts gives the
 * process a fontconfig setup limited to chosen files for as long as it lives. A test that needs a
 * path from the system's fonts must therefore look it up before creating one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/FontLookup.h"

using platform::FontLookup;
namespace fs = std::filesystem;

namespace {

// A fontconfig of its own that knows only the fonts in one folder, as on a machine with
// other fonts installed (or none).
class OnlyTheseFonts {
public:
  // The folder is named after the process id, so only one instance may exist at a time in a
  // process. Files are copied under their bare names, which must differ from each other.
  explicit OnlyTheseFonts(const std::vector<std::string>& files) {
    dir_ = fs::temp_directory_path() / ("bulwark-fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "fonts");
    for (const std::string& file : files) fs::copy_file(file, dir_ / "fonts" / fs::path(file).filename());
    // The temporary stream closes at the end of this statement, so the configuration is complete
    // on disk before the variable points to it.
    std::ofstream(dir_ / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig><dir>" << (dir_ / "fonts").string()
                                       << "</dir><cachedir>" << (dir_ / "cache").string()
                                       << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
  }
  // Gives later lookups the system's configuration back, then deletes the folder.
  ~OnlyTheseFonts() {
    unsetenv("FONTCONFIG_FILE");
    fs::remove_all(dir_);
  }

private:
  fs::path dir_;
};

std::string FileOf(const std::string& family) {
  std::string path, error;
  EXPECT_TRUE(FontLookup::Find(family, false, path, error)) << error;
  return path;
}

}  // namespace

TEST(FontLookup, FindsBothFacesOfTheFamilyByName) {
  std::string faces[2];
  for (bool bold : {false, true}) {
    // False and true index the array as 0 and 1, so the regular face lands in faces[0] and the
    // bold one in faces[1].
    std::string& path = faces[bold];
    std::string error;
    ASSERT_TRUE(FontLookup::Find("DejaVu Sans", bold, path, error)) << error;
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(path.find("Bold") != std::string::npos, bold) << path;
  }
  std::string regular, bold, error;  // the window's one reading finds the same two
  ASSERT_TRUE(FontLookup::FindBoth("DejaVu Sans", regular, bold, error)) << error;
  EXPECT_EQ(regular, faces[0]);
  EXPECT_EQ(bold, faces[1]);
}

TEST(FontLookup, WithoutTheFamilyAnotherInstalledFontServes) {
  const std::string serif = FileOf("DejaVu Serif");
  ASSERT_NE(serif.find("Serif"), std::string::npos) << serif;
  OnlyTheseFonts only({serif});
  for (bool bold : {false, true}) {
    std::string path, error;
    ASSERT_TRUE(FontLookup::Find("DejaVu Sans", bold, path, error)) << error;
    // Only the names are compared, because the file found is the copy in the temporary folder. The
    // one serif file has to serve for bold as well.
    EXPECT_EQ(fs::path(path).filename(), fs::path(serif).filename());
  }
}

// With only Liberation's families fontconfig's own order puts Mono first.
TEST(FontLookup, TheStandInIsASansSerifFaceNotAMonospacedOne) {
  const fs::path dir = "/usr/share/fonts/truetype/liberation2";
  if (!fs::exists(dir)) GTEST_SKIP() << "needs the package fonts-liberation2";
  std::vector<std::string> files;
  // This leaves out BoldItalic files too, so only upright faces are copied.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("Italic") == std::string::npos) files.push_back(entry.path().string());
  OnlyTheseFonts only(files);
  for (bool bold : {false, true}) {
    std::string path, error;
    ASSERT_TRUE(FontLookup::Find("DejaVu Sans", bold, path, error)) << error;
    EXPECT_EQ(fs::path(path).filename(), bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf");
  }
}

// An empty list still creates the font folder, just with nothing in it. The path must stay empty,
// and the message must name a package to install.
TEST(FontLookup, WithNoFontAtAllTheErrorIsOneLineAPlayerCanActOn) {
  OnlyTheseFonts none({});
  std::string path, error;
  EXPECT_FALSE(FontLookup::Find("DejaVu Sans", false, path, error));
  EXPECT_TRUE(path.empty()) << path;
  EXPECT_NE(error.find("no font to draw the game's text"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}
