#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Log.h"
#include "engine/io/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Settings : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bulwark-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "settings.sqlite3").string();
    log.StartCapture();
    log.SetSink([](auto, auto) {});
  }
  void TearDown() override { fs::remove_all(dir); }
  size_t ErrorLines() const { return log.captured().size(); }

  fs::path dir;
  std::string path;
  Log log;
};

TEST_F(Settings, TypedValuesPersistWithDefaultsAndCaseSensitiveKeys) {
  {
    SettingsStore store(log, path);
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Stage", 1), 1) << "a fresh file reads defaults";
    EXPECT_FALSE(store.HasKey("Stage"));
    store.SetInt("Stage", 7);
    store.SetInt("stage", -3);
    store.SetFloat("Score", 12.75f);
    store.SetString("cpvideo", "[{\"a\":1}]");
    store.SetString("digits", "123");  // stays text, not a number
    store.SetInt("Stage", 8);          // overwrite
  }
  SettingsStore store(log, path);
  EXPECT_EQ(store.GetInt("Stage", 1), 8);
  EXPECT_EQ(store.GetInt("stage", 0), -3);
  EXPECT_EQ(store.GetInt("STAGE", 42), 42);
  EXPECT_FLOAT_EQ(store.GetFloat("Score", 0), 12.75f);
  EXPECT_EQ(store.GetString("cpvideo", ""), "[{\"a\":1}]");
  EXPECT_EQ(store.GetString("digits", ""), "123");
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(Settings, ReadingWithTheWrongTypeGivesTheDefault) {
  SettingsStore store(log, path);
  store.SetInt("i", 5);
  store.SetFloat("f", 1.5f);
  store.SetString("s", "5");
  struct Case {
    const char* key;
    int32_t asInt;
    float asFloat;
    const char* asString;
  } cases[] = {{"i", 5, -1, "dflt"}, {"f", -1, 1.5f, "dflt"}, {"s", -1, -1, "5"}};
  for (const Case& c : cases) {
    EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_FLOAT_EQ(store.GetFloat(c.key, -1), c.asFloat) << c.key;
    EXPECT_EQ(store.GetString(c.key, "dflt"), c.asString) << c.key;
  }
}

TEST_F(Settings, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  for (int trial = 0; trial < 10; ++trial) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The connection is opened in the child: a connection never crosses fork.
      Log quiet;
      quiet.SetSink([](auto, auto) {});
      SettingsStore store(quiet, path);
      store.SetInt("coin", 100 + trial);
      ::raise(SIGKILL);
      ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    SettingsStore store(log, path);
    EXPECT_EQ(store.GetInt("coin", -1), 100 + trial) << "trial " << trial;
  }
}

TEST_F(Settings, AFileThatIsNotADatabaseIsReportedOnceAndLeftUntouched) {
  const std::string garbage(4096, 'x');
  std::ofstream(path, std::ios::binary) << "this is not a settings file\n" << garbage;
  const auto before = fs::file_size(path);
  {
    SettingsStore store(log, path);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.GetInt("Stage", 1), 1);
    store.SetInt("Stage", 5);
    store.SetInt("coin", 9);
    EXPECT_EQ(store.GetInt("Stage", 1), 5) << "the game goes on in memory";
  }
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_TRUE(log.Contains(path));
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(fs::file_size(path), before);
  EXPECT_EQ(content.str().rfind("this is not a settings file", 0), 0u);
}

TEST_F(Settings, ALockedFileFailsOnceAndKeepsWritesInMemory) {
  { SettingsStore(log, path).SetInt("Stage", 3); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    SettingsStore store(log, path);
    // Reading may or may not get past the lock; either way nothing crashes or is lost.
    store.SetInt("Stage", 4);
    store.SetInt("coin", 2);
    EXPECT_EQ(store.GetInt("Stage", 1), 4);
    EXPECT_EQ(store.GetInt("coin", 0), 2);
    EXPECT_FALSE(store.persistent());
  }
  EXPECT_EQ(ErrorLines(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  SettingsStore after(log, path);
  EXPECT_EQ(after.GetInt("Stage", 1), 3) << "the file keeps what it had";
}

TEST_F(Settings, AnUnopenablePathFallsBackToMemory) {
  SettingsStore store(log, (dir / "missing-dir" / "settings.sqlite3").string());
  EXPECT_FALSE(store.persistent());
  store.SetString("k", "v");
  EXPECT_EQ(store.GetString("k", ""), "v");
  EXPECT_EQ(ErrorLines(), 1u);
}

}  // namespace
