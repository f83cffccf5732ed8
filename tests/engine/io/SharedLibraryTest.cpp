#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/io/SharedLibrary.h"

using namespace engine;

// zlib stands in for the libraries the game opens at run time: it is on every machine
// that builds the game.
TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndCallsThroughTheHeadersType) {
  SharedLibrary library;
  std::string error;
  ASSERT_TRUE(library.Open({"libno-such-library.so.9", "libz.so.1"}, error)) << error;
  decltype(&zlibVersion) version = nullptr;
  ASSERT_TRUE(library.Find("zlibVersion", version));
  EXPECT_STREQ(version(), zlibVersion());
  EXPECT_EQ(library.missing(), "");
}

TEST(SharedLibrary, SaysWhyNoneLoadedAndWhichFunctionIsMissing) {
  SharedLibrary absent;
  std::string error;
  EXPECT_FALSE(absent.Open({"libno-such-library.so.9", "libnor-this.so.2"}, error));
  EXPECT_NE(error.find("libno-such-library.so.9"), std::string::npos) << error;
  EXPECT_NE(error.find("; libnor-this.so.2"), std::string::npos) << error;

  SharedLibrary z;
  ASSERT_TRUE(z.Open({"libz.so.1"}, error)) << error;
  void (*nothing)() = nullptr;
  decltype(&zlibVersion) version = nullptr;
  EXPECT_FALSE(z.Find("no_such_function", nothing));
  EXPECT_FALSE(z.Find("nor_this_one", nothing));
  EXPECT_TRUE(z.Find("zlibVersion", version));
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(z.missing(), "the library libz.so.1 has no no_such_function");  // the first one missing
}
