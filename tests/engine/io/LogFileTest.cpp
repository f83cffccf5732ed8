#include <gtest/gtest.h>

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
