/*
 * Looks up font files by family name and weight: an installed family, DejaVu Sans, must be found
 * in both weights, and an unknown one must fail with an empty path and a one-line error.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/FontLookup.h"

using platform::FontLookup;

TEST(FontLookup, FindsBothFacesOfTheFamilyByName) {
  for (bool bold : {false, true}) {
    std::string path, error;
    ASSERT_TRUE(FontLookup::Find("DejaVu Sans", bold, path, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    // Checks both ways: the bold path must contain "Bold", the regular one must not.
    EXPECT_EQ(path.find("Bold") != std::string::npos, bold) << path;
  }
}

TEST(FontLookup, AMissingFamilyIsOneClearLineNotASubstitute) {
  std::string path, error;
  EXPECT_FALSE(FontLookup::Find("No Such Family Anywhere", false, path, error));
  EXPECT_TRUE(path.empty()) << "fontconfig's fallback was taken: " << path;
  EXPECT_NE(error.find("\"No Such Family Anywhere\" not found"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}
