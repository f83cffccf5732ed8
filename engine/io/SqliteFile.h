#pragma once
#include <sqlite3.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// How the game opens a SQLite file of its own (the settings store, the analytics outbox):
// nothing is written before the file is proven ours. It is read through a read-only
// connection first: the schema must be exactly ours, the full integrity check must pass
// and the owner reads what it keeps; only then is it opened for writing. A file that
// fails any of it is left as it is, byte for byte.
struct SqliteFile {
  // What a file of ours holds: its schema rows ("type|name|tbl_name", ordered by name)
  // and each table's columns (the rows of PRAGMA table_info, fields joined by '|').
  struct Schema {
    std::vector<std::string> objects;
    std::vector<std::pair<std::string, std::vector<std::string>>> tables;
  };
  struct Options {
    const char* vfs = nullptr;  // SQLite VFS by name; null for the default one
    int busyMs = 250;           // how long opening may wait for a lock
    bool followLinks = true;    // false: a symbolic link at the path is refused
  };
  // Why a file was not taken: a line for the log and the SQLite code behind it.
  struct Failure {
    std::string what;
    int rc = SQLITE_OK;
  };
  using Reader = std::function<bool(sqlite3* db, Failure& failure)>;

  // Proves the file at `path` ours and lets `read` read it through the read-only
  // connection. A missing or empty file is a new one: true without reading.
  static bool ProveOurs(const std::string& path, const Schema& schema, const Options& options, const Reader& read,
                        Failure& failure);
  // Opens the proven file for writing in WAL mode, synchronous NORMAL, and runs `create`
  // (the CREATE ... IF NOT EXISTS of the schema); null with `failure` set otherwise.
  static sqlite3* OpenForWriting(const std::string& path, const char* create, const Options& options, Failure& failure);

  // Runs `sql` and collects every row, its columns joined by '|'.
  static int Rows(sqlite3* db, const char* sql, std::vector<std::string>& out);
  static int Exec(sqlite3* db, const char* sql);
  static std::string Text(sqlite3_stmt* stmt, int column);
  static std::string Message(sqlite3* db);
};

// A prepared statement finalised when it goes.
struct SqliteStatement {
  sqlite3_stmt* stmt = nullptr;
  SqliteStatement() = default;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement() { sqlite3_finalize(stmt); }
};

}  // namespace engine
