/*
 * Runs the whole game on settings files that it must refuse to use as its own store. A table pairs
 * a name for each kind of file with a function that writes it at a given path. The test walks that
 * table: it writes the file, records its bytes and the names in its folder, plays a stage with the
 * game pointed at it, and compares both records once the game is destroyed. The order matters,
 * because the makers must have closed the file before the first record is taken.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "tests/game/support/BootedGame.h"

using testing_support::BootedGame;
using testing_support::TempSettings;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are, so equal strings mean equal files. A file that cannot
// be opened yields an empty string, so one that vanished also differs from a non-empty record.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A set, because directory iteration has no fixed order. It holds names only and does not enter
// subfolders, which is enough to catch journal files that SQLite puts beside a database.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Returns void because ASSERT leaves by a plain return. The statement is added to the message, so
// a failure shows which one SQLite rejected.
void Sql(const std::string& path, const std::vector<const char*>& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const char* sql : statements) ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  // Closing the last connection folds a write-ahead log back into the database and removes its
  // side files, so the WAL entry starts from a single file.
  sqlite3_close(db);
}

// Our own file, then `page` (1-based) overwritten with garbage from `offset` on.
void Damage(const std::string& path, int page, int offset) {
  {
    // The inner block closes the store before its file is edited as raw bytes. The log is declared
    // first so that it outlives the store using it.
    engine::Log log;
    engine::SettingsStore store(log, path);
    for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);
  }
  // Opening for both reading and writing keeps the existing content, where writing alone would
  // empty the file.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  // Counts in pages of 4096 bytes: page 2 with offset 0 lands on byte 4096, page 1 with offset 100
  // on byte 100.
  f.seekp((page - 1) * 4096 + offset);
  const std::string garbage(64, '\xee');
  f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything; all
// they get is the path.
struct BadFile {
  const char* name;
  void (*make)(const std::string& path);
};

const BadFile kBadFiles[] = {
    {"text, not a database", [](const std::string& p) { std::ofstream(p) << "Stage=9\ncoin=100\n"; }},
    {"a database header and then garbage",
     [](const std::string& p) {
       // Streaming the literal stops at its terminator, so the zero byte that ends SQLite's
       // 16-byte signature is written separately. The file comes to 4016 bytes.
       std::ofstream(p, std::ios::binary) << "SQLite format 3" << '\0' << std::string(4000, 'x');
     }},
    {"other columns",
     [](const std::string& p) { Sql(p, {"CREATE TABLE settings(key TEXT PRIMARY KEY, value, owner TEXT)"}); }},
    {"typed columns", [](const std::string& p) { Sql(p, {"CREATE TABLE settings(key INTEGER, value TEXT)"}); }},
    {"a view named settings",
     [](const std::string& p) {
       // The view offers the right column names and a stage of 5, so a store that read it would
       // fail the later check for stage 1.
       Sql(p, {"CREATE TABLE data(k, v)", "INSERT INTO data VALUES('Stage', 5)",
               "CREATE VIEW settings(key, value) AS SELECT k, v FROM data"});
     }},
    {"another table beside ours",
     [](const std::string& p) {
       // The settings table looks right by itself and holds stage 4; the extra table is what marks
       // the file as foreign.
       Sql(p, {"CREATE TABLE settings(key TEXT PRIMARY KEY, value)", "INSERT INTO settings VALUES('Stage', 4)",
               "CREATE TABLE accounts(name, password)"});
     }},
    {"another program's database in WAL mode",
     [](const std::string& p) {
       // The journal mode is recorded in the file, so merely opening it later can create side
       // files, which the folder listing would reveal.
       Sql(p, {"PRAGMA journal_mode=WAL", "CREATE TABLE notes(t)", "INSERT INTO notes VALUES(1)"});
     }},
    {"a malformed table page", [](const std::string& p) { Damage(p, 2, 0); }},
    // Found by fuzzing: a key index that disagrees with its table (two rows for "Stage").
    {"two rows under one key",
     [](const std::string& p) {
       // Without options, copy_file throws if the target exists, so the path must still be unused
       // here.
       fs::copy_file(BULWARK_SOURCE_DIR "/tests/fuzz/corpus/settings_file/duplicate_key_index.sqlite3", p);
     }},
    {"no tables and a broken first page",
     [](const std::string& p) {
       fs::copy_file(BULWARK_SOURCE_DIR "/tests/fuzz/corpus/settings_file/empty_schema_bad_page.sqlite3", p);
     }},
    {"a malformed header page", [](const std::string& p) { Damage(p, 1, 100); }},
    {"a truncated database",
     [](const std::string& p) {
       Damage(p, 2, 4090);  // harmless bytes at a page's end, then most of the file cut away
       // The garbage began at byte 4096 + 4090 = 8186, so this cut removes it too. What stays is
       // page 1 and the first 904 bytes of page 2.
       fs::resize_file(p, 5000);
     }},
};

// Each kind of file that is not ours, or not whole: the game boots, says why progress
// cannot be saved, plays and wins a stage in memory, and the file and its folder are
// exactly as they were.
TEST(BadFiles, EachBootsAndPlaysAndIsLeftByteForByte) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    TempSettings settings;
    const fs::path dir = fs::path(settings.path()).parent_path();
    bad.make(settings.path());
    const std::string before = Bytes(settings.path());
    const std::set<std::string> files = Listing(dir);
    {
      // The block destroys the game before the file is compared, so anything written at shutdown
      // counts as a change as well.
      BootedGame game(settings.path());
      game.scene.log.SetSink([](auto, auto) {});
      ASSERT_TRUE(game.Boot());
      EXPECT_FALSE(game.scene.settings().persistent());
      auto* menu = game.handles.uiMaster->mainMenu->Find<game::UIMainMenu>();
      EXPECT_EQ(menu->saveProblem->text, "Progress cannot be saved: " + game.scene.settings().saveProblem());
      EXPECT_FALSE(game.scene.settings().saveProblem().empty());
      EXPECT_EQ(game::StageManager::Instance()->stageCount, 1) << "nothing is read from a file that is not ours";
      game.handles.uiMaster->isTutorial = true;
      menu->StartClick();
      game.Frames(60);
      EXPECT_TRUE(game.handles.gameMaster->isGameStarted());
      game.WinStage();
      game.handles.gameMaster->SetCoin();
      EXPECT_EQ(game::StageManager::Instance()->stageCount, 2) << "the run goes on in memory";
      game.Frames(30);
    }
    // Compared as a bool so that a failure does not print the whole binary file.
    EXPECT_EQ(Bytes(settings.path()) == before, true) << "the file was changed";
    EXPECT_EQ(Listing(dir), files) << "files were left beside it";
  }
}

}  // namespace
