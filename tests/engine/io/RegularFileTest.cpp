#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

#include "engine/io/RegularFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RegularFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bulwark-regular-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    outside = dir / "outside.txt";
    std::ofstream(outside) << "not ours";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Plants what the case names at `at`; false where this machine cannot make it (a
  // device node needs root).
  bool Plant(const std::string& what, const fs::path& at) {
    if (what == "symlink") fs::create_symlink(outside, at);
    if (what == "dangling symlink") fs::create_symlink(dir / "nowhere", at);
    if (what == "fifo") return ::mkfifo(at.c_str(), 0644) == 0;
    if (what == "directory") fs::create_directory(at);
    if (what == "device") return ::mknod(at.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;  // as /dev/null
    return true;
  }

  // Runs `call` with a deadline: a blocking open on a FIFO is released by opening its
  // reading end, so a regression fails here instead of hanging the suite.
  int WithDeadline(const fs::path& at, std::function<int()> call) {
    auto result = std::async(std::launch::async, std::move(call));
    if (result.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) {
      const int reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
      result.wait();
      ::close(reader);
      ADD_FAILURE() << "blocked on " << at;
    }
    return result.get();
  }

  fs::path dir, outside;
};

TEST_F(RegularFileTest, AnythingButARegularFileIsRefusedAndLeftAsItIs) {
  using Open = int (*)(const std::string&, std::string&);
  const std::pair<const char*, Open> opens[] = {{"append", RegularFile::OpenToAppend},
                                                {"rewrite", RegularFile::OpenToRewrite},
                                                {"create", RegularFile::CreateFresh}};
  for (const char* what : {"symlink", "dangling symlink", "fifo", "directory", "device"}) {
    for (const auto& [name, open] : opens) {
      SCOPED_TRACE(std::string(what) + " / " + name);
      const fs::path at = dir / (std::string(name) + "-" + what);
      if (!Plant(what, at)) continue;
      std::string error;
      const int fd = WithDeadline(at, [&, open = open] { return open(at.string(), error); });
      EXPECT_EQ(fd, -1);
      if (fd >= 0) ::close(fd);
      EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    std::string error;
    const fs::path at = dir / (std::string("replace-") + what);
    if (!Plant(what, at)) continue;
    const auto type = fs::symlink_status(at).type();
    EXPECT_FALSE(RegularFile::Replace(at.string(), "ours", error)) << what;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(fs::symlink_status(at).type(), type) << what;
    EXPECT_FALSE(fs::exists(at.string() + ".part")) << what;
  }
  EXPECT_EQ(Read(outside), "not ours");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(RegularFileTest, RegularFilesAreWrittenAsAsked) {
  const fs::path log = dir / "log.txt";
  std::ofstream(log) << "first\n";
  std::string error;
  int fd = RegularFile::OpenToAppend(log.string(), error);
  ASSERT_GE(fd, 0) << error;
  ASSERT_EQ(::write(fd, "second\n", 7), 7);
  ::close(fd);
  EXPECT_EQ(Read(log), "first\nsecond\n");

  fd = RegularFile::OpenToRewrite(log.string(), error);
  ASSERT_GE(fd, 0) << error;
  ::close(fd);
  EXPECT_EQ(Read(log), "");

  // A .part left by a write cut short is replaced; the file itself is replaced whole.
  const fs::path file = dir / "report.txt";
  std::ofstream(file) << "old";
  std::ofstream(file.string() + ".part") << "half";
  // A kill at either step leaves one whole file in place: the old one, then the new one.
  std::vector<std::string> seen;
  const auto step = [&](std::string_view name) {
    seen.push_back(std::string(name) + ": " + Read(file) + "/" + Read(file.string() + ".part"));
  };
  ASSERT_TRUE(RegularFile::Replace(file.string(), "new", error, step)) << error;
  EXPECT_EQ(seen, (std::vector<std::string>{"temporary written: old/new", "in place: new/"}));
  EXPECT_EQ(Read(file), "new");
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
  ASSERT_TRUE(RegularFile::Replace((dir / "fresh.txt").string(), "made", error)) << error;
  EXPECT_EQ(Read(dir / "fresh.txt"), "made");
}

TEST_F(RegularFileTest, APlantedPartIsNeverWrittenThrough) {
  const fs::path file = dir / "report.txt";
  fs::create_symlink(outside, file.string() + ".part");
  std::string error;
  EXPECT_FALSE(RegularFile::Replace(file.string(), "ours", error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(Read(outside), "not ours");
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
