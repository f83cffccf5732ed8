#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/io/LogFile.h"

using namespace engine;

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("bulwark-log-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(LogFileTest, EachRunStartsAFreshFileAndOnlyTheLastFiveRunsAreKept) {
  const auto log = dir / "state" / "bulwark.log";  // the folder does not exist yet
  for (int run = 1; run <= 7; ++run) {
    LogFile file;
    std::string error;
    ASSERT_TRUE(file.Open(log, error)) << error;
    file.Write(Log::Level::Debug, "run " + std::to_string(run));
    file.Write(Log::Level::Error, "failed");
  }
  EXPECT_EQ(Read(log), "run 7\nerror: failed\n");
  for (int back = 1; back <= 4; ++back)
    EXPECT_EQ(Read(log.string() + "." + std::to_string(back)), "run " + std::to_string(7 - back) + "\nerror: failed\n");
  EXPECT_FALSE(std::filesystem::exists(log.string() + ".5"));
}

// Only our own earlier logs move up: a link, a FIFO or a folder at a numbered name is
// never renamed, removed or followed, and no log is moved onto one: the logs move past it.
TEST_F(LogFileTest, RotationMovesOnlyRegularFilesAndNeverThroughALink) {
  std::filesystem::create_directories(dir);
  const auto log = dir / "bulwark.log";
  const auto at = [&](int n) { return std::filesystem::path(log.string() + "." + std::to_string(n)); };
  std::ofstream(dir / "outside") << "not ours";
  std::ofstream(log) << "last run\n";
  std::filesystem::create_symlink(dir / "outside", at(1));
  std::ofstream(at(2)) << "older run\n";
  ASSERT_EQ(::mkfifo(at(3).c_str(), 0644), 0);
  std::filesystem::create_directory(at(4));
  LogFile file;
  std::string error;
  ASSERT_TRUE(file.Open(log, error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(at(1)));
  EXPECT_EQ(std::filesystem::read_symlink(at(1)), dir / "outside");
  EXPECT_EQ(Read(dir / "outside"), "not ours");
  // The links, the FIFO and the folder leave room for one earlier log: the last run's.
  EXPECT_EQ(Read(at(2)), "last run\n");
  EXPECT_TRUE(std::filesystem::is_fifo(at(3)));
  EXPECT_TRUE(std::filesystem::is_directory(at(4)));
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "blocker") << "a file where the folder should be";
  LogFile file;
  std::string error;
  EXPECT_FALSE(file.Open(dir / "blocker" / "bulwark.log", error));
  EXPECT_NE(error.find("blocker"), std::string::npos) << error;
  EXPECT_FALSE(file.isOpen());
  file.Write(Log::Level::Error, "goes nowhere");  // harmless
}

}  // namespace
