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
#include "tests/support/FaultVfs.h"
#include "tests/support/ReadOnlyFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Settings : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel out of each other's folders.
    dir = fs::temp_directory_path() / ("bulwark-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run that crashed could have the same
    // name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "settings.sqlite3").string();
    log.StartCapture();
    // Keeps expected errors off the console; the capture still holds them for ErrorLines.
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
    // Reading with a default doesn't store that default.
    EXPECT_FALSE(store.HasKey("Stage"));
    store.SetInt("Stage", 7);
    store.SetInt("stage", -3);
    store.SetFloat("Score", 12.75f);
    store.SetString("cpvideo", "[{\"a\":1}]");
    store.SetString("digits", "123");  // stays text, not a number
    store.SetInt("Stage", 8);          // overwrite
  }
  // The first store is closed by now, so these values come from the file.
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
  // Each row is one stored value read as all three types; -1 and "dflt" are the defaults passed
  // in. Nothing is converted: the integer 5 doesn't read as a float, nor the text "5" as a number.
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
  // The value changes with each trial, so one left from the trial before, such as 103 where 104 is
  // due, can't pass.
  for (int trial = 0; trial < 10; ++trial) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The connection is opened in the child: a connection never crosses fork.
      Log quiet;
      quiet.SetSink([](auto, auto) {});
      SettingsStore store(quiet, path);
      // SIGKILL runs no destructors, so the value must be in the file by the time SetInt returns,
      // not when the store closes.
      store.SetInt("coin", 100 + trial);
      ::raise(SIGKILL);
      ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that exits by itself, for example with code 3, fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    SettingsStore store(log, path);
    EXPECT_EQ(store.GetInt("coin", -1), 100 + trial) << "trial " << trial;
  }
}

TEST_F(Settings, AFileThatIsNotADatabaseIsReportedOnceAndLeftUntouched) {
  const std::string garbage(4096, 'x');
  // The temporary stream closes at the end of this statement, so the size taken next is that of
  // the full file.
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
  // rfind with position 0 tests whether the content starts with this text.
  EXPECT_EQ(content.str().rfind("this is not a settings file", 0), 0u);
}

TEST_F(Settings, ALockedFileNeverHoldsUpAWriteAndGetsItOnceFree) {
  { SettingsStore(log, path).SetInt("Stage", 3); }
  SettingsStore store(log, path);
  ASSERT_TRUE(store.persistent());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once without changing anything, so the store's writes find the file
  // busy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("Stage", 4);
  store.SetInt64("coin", 2);
  EXPECT_EQ(store.GetInt("Stage", 1), 4) << "the run goes on with the new values";
  EXPECT_EQ(store.pendingWrites(), 2u);
  EXPECT_EQ(store.saveProblem(), "the settings file is in use by another program");
  EXPECT_EQ(ErrorLines(), 1u) << "told once, not at every write";
  EXPECT_FALSE(store.RetryPending()) << "still locked: the retry gives up at once";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The failed writes were kept, so one retry after the lock is gone saves both.
  EXPECT_TRUE(store.RetryPending());
  EXPECT_EQ(store.pendingWrites(), 0u);
  EXPECT_EQ(store.saveProblem(), "");
  SettingsStore after(log, path);
  EXPECT_EQ(after.GetInt("Stage", 1), 4);
  EXPECT_EQ(after.GetInt64("coin", 0), 2);
}

TEST_F(Settings, ABatchReachesTheFileWholeOrNotAtAll) {
  // A kill after each key of a three-key batch, and one after its commit.
  for (int killAt = 1; killAt <= 4; ++killAt) {
    // The -wal and -shm files belong to the database and must go with it, or SQLite could find an
    // old log beside a new file.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log quiet;
      quiet.SetSink([](auto, auto) {});
      SettingsStore store(quiet, path);
      store.SetInt("before", 1);
      int points = 0;
      // Set after "before" is saved, so that write isn't counted. The batch then gives four
      // points: one for each of its three keys and one after the commit.
      store.SetWriteHook([&](SettingsStore::WritePoint, std::string_view) {
        if (++points == killAt) ::raise(SIGKILL);
      });
      {
        SettingsStore::Batch batch(store);
        store.SetInt("Distance", 30);
        store.SetInt("DistanceTemp", 35);
        // Destroyed before the outer batch, being declared later; its end must not write anything
        // yet.
        SettingsStore::Batch inner(store);  // joins the outer one
        store.SetInt("StageCheck", 65);
        if (points != 0) ::_exit(4);  // nothing is written before the batch ends
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means the kill point was never reached, and 4 that something was written too
    // early; both fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill point " << killAt;
    // Opening the file after the kill makes SQLite discard an unfinished transaction, so kill
    // points 1 to 3 leave no key of the batch.
    SettingsStore store(log, path);
    const bool committed = killAt == 4;
    EXPECT_EQ(store.GetInt("before", 0), 1);
    for (const char* key : {"Distance", "DistanceTemp", "StageCheck"})
      EXPECT_EQ(store.HasKey(key), committed) << key << " after kill point " << killAt;
  }
}

TEST_F(Settings, WideIntegersKeepTheirValueAndNarrowReadsSaturate) {
  {
    SettingsStore store(log, path);
    store.SetInt64("coin", 5'000'000'000);
    store.SetInt64("low", -5'000'000'000);
  }
  SettingsStore store(log, path);
  EXPECT_EQ(store.GetInt64("coin", 0), 5'000'000'000);
  // Clamped, not cut to 32 bits, which would turn 5,000,000,000 into 705,032,704.
  EXPECT_EQ(store.GetInt("coin", 0), INT32_MAX);
  EXPECT_EQ(store.GetInt("low", 0), INT32_MIN);
}

TEST_F(Settings, AReadOnlyFolderStillPlaysTheSavedValues) {
  { SettingsStore(log, path).SetInt("Stage", 6); }
  testing_support::ReadOnlyFolder readOnly(dir);
  if (!readOnly.ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  SettingsStore store(log, path);
  // The saved value can still be read; persistent tells whether new values reach the file.
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.GetInt("Stage", 1), 6);
  EXPECT_EQ(store.saveProblem(), "the data folder cannot be written");
  store.SetInt("Stage", 7);
  EXPECT_EQ(store.GetInt("Stage", 1), 7) << "new values live in memory";
  EXPECT_EQ(ErrorLines(), 1u);
}

TEST_F(Settings, AFullDiskKeepsTheFileAndTheRunGoesOnInMemory) {
  { SettingsStore(log, path).SetInt("Stage", 6); }
  auto& vfs = testing_support::FaultVfs::Get();
  {
    SettingsStore::Options options;
    // Only this store goes through the fault layer; the stores before and after it use the default
    // one.
    options.vfs = testing_support::FaultVfs::NAME;
    SettingsStore store(log, path, options);
    EXPECT_EQ(store.GetInt("Stage", 1), 6);
    vfs.diskFull = true;
    store.SetInt("Stage", 7);
    store.SetInt("coin", 1);
    // Get returns an object shared beyond this test, so the fault must be switched off again.
    vfs.diskFull = false;
    EXPECT_EQ(store.GetInt("Stage", 1), 7);
    EXPECT_EQ(store.saveProblem(), "the disk is full");
    // Space is back, yet the store stays in memory: unlike a lock, a full disk isn't waited out,
    // and closing the store doesn't save the 7 either.
    EXPECT_FALSE(store.persistent());
  }
  EXPECT_EQ(ErrorLines(), 1u);
  SettingsStore after(log, path);
  EXPECT_EQ(after.GetInt("Stage", 1), 6) << "the file keeps what it had";
}

// A first launch on a full disk leaves an empty -wal and a -shm too short to use; the
// next launch still shows the saved progress, read without either.
TEST_F(Settings, OnAFullDiskTheProgressIsShownFromTheSecondLaunchOn) {
  { SettingsStore(log, path).SetInt("Stage", 6); }
  ASSERT_FALSE(fs::exists(path + "-wal"));
  std::ofstream(path + "-wal", std::ios::binary).flush();
  std::ofstream(path + "-shm", std::ios::binary) << "abc";
  auto& vfs = testing_support::FaultVfs::Get();
  SettingsStore::Options options;
  options.vfs = testing_support::FaultVfs::NAME;
  vfs.diskFull = true;
  for (int launch = 0; launch < 2; ++launch) {
    SettingsStore store(log, path, options);
    EXPECT_EQ(store.GetInt("Stage", 1), 6) << "launch " << launch;
    EXPECT_FALSE(store.saveProblem().empty()) << "launch " << launch;
  }
  vfs.diskFull = false;
  EXPECT_EQ(ErrorLines(), 2u);
}

TEST_F(Settings, AnUnopenablePathFallsBackToMemory) {
  // SQLite creates a missing file but not a missing folder, so this open fails.
  SettingsStore store(log, (dir / "missing-dir" / "settings.sqlite3").string());
  EXPECT_FALSE(store.persistent());
  store.SetString("k", "v");
  EXPECT_EQ(store.GetString("k", ""), "v");
  EXPECT_EQ(ErrorLines(), 1u);
}

}  // namespace
