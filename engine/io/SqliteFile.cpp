#include "engine/io/SqliteFile.h"

#include <filesystem>

namespace engine {

namespace {

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

std::string Uri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%')
      uri += "%25";
    else if (c == '?')
      uri += "%3f";
    else if (c == '#')
      uri += "%23";
    else
      uri += c;
  }
  return uri;
}

int NoFollow(const SqliteFile::Options& options) { return options.followLinks ? 0 : SQLITE_OPEN_NOFOLLOW; }

bool Failed(SqliteFile::Failure& failure, std::string what, int rc) {
  failure = {std::move(what), rc};
  return false;
}

// Opens read-only and reads the schema.
int OpenToRead(const std::string& path, bool immutable, const SqliteFile::Options& options, sqlite3*& db,
               std::vector<std::string>& objects) {
  const std::string uri = Uri(path) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | NoFollow(options), options.vfs);
  if (rc != SQLITE_OK) return rc;
  sqlite3_busy_timeout(db, options.busyMs);
  return SqliteFile::Rows(db, "SELECT type, name, tbl_name FROM sqlite_schema ORDER BY name", objects);
}

}  // namespace

std::string SqliteFile::Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::string SqliteFile::Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

int SqliteFile::Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int SqliteFile::Rows(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  SqliteStatement s;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  const int columns = sqlite3_column_count(s.stmt);
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < columns; ++c) row += (c ? "|" : "") + Text(s.stmt, c);
    out.push_back(std::move(row));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteFile::ProveOurs(const std::string& path, const Schema& schema, const Options& options, const Reader& read,
                           Failure& failure) {
  std::error_code ec;
  if (!options.followLinks && std::filesystem::is_symlink(path, ec))
    return Failed(failure, "is a symbolic link; it is left as it is", SQLITE_CANTOPEN);
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return true;  // nothing to read: opening for writing makes the file
  // Without a -wal beside it, or with an empty one (left by a launch on a full disk),
  // nothing is in the WAL: read the file as immutable, which takes no locks and, unlike a
  // plain read-only open of a WAL file, needs no -shm and makes no new file.
  const auto walSize = std::filesystem::file_size(path + "-wal", ec);
  const bool quiet = ec || walSize == 0;
  Connection probe;
  std::vector<std::string> objects;
  int rc = OpenToRead(path, quiet, options, probe.db, objects);
  if (rc != SQLITE_OK && !quiet && (rc & 0xff) != SQLITE_BUSY) {
    // The WAL cannot be read beside it (no room for its index): what was last written
    // through to the file is still the player's progress.
    sqlite3_close_v2(probe.db);
    probe.db = nullptr;
    objects.clear();
    rc = OpenToRead(path, true, options, probe.db, objects);
  }
  if (rc != SQLITE_OK) return Failed(failure, "cannot read: " + Message(probe.db), rc);
  // An empty database (killed before its first table was made) is taken as a new file.
  bool same = objects.empty() || objects == schema.objects;
  for (const auto& [table, expected] : schema.tables) {
    if (!same || objects.empty()) break;
    std::vector<std::string> columns;
    rc = Rows(probe.db, ("PRAGMA table_info(" + table + ")").c_str(), columns);
    if (rc != SQLITE_OK) return Failed(failure, "cannot read: " + Message(probe.db), rc);
    same = columns == expected;
  }
  if (!same) return Failed(failure, "not a file of ours (other tables or columns); it is left as it is", SQLITE_NOTADB);
  // The full check, not the quick one: an index that disagrees with its table (two rows
  // under one key) would let a write land beside the value it should replace.
  std::vector<std::string> check;
  rc = Rows(probe.db, "PRAGMA integrity_check", check);
  if (rc != SQLITE_OK || check != std::vector<std::string>{"ok"}) {
    const std::string why = rc != SQLITE_OK ? Message(probe.db) : check.empty() ? "no result" : check.front();
    return Failed(failure, "damaged: " + why + "; it is left as it is", SQLITE_CORRUPT);
  }
  return objects.empty() || read(probe.db, failure);
}

sqlite3* SqliteFile::OpenForWriting(const std::string& path, const char* create, const Options& options,
                                    Failure& failure) {
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | NoFollow(options), options.vfs);
  if (rc != SQLITE_OK) {
    Failed(failure, "cannot open for writing: " + Message(db), rc);
  } else if (sqlite3_db_readonly(db, "main") == 1) {
    Failed(failure, "the file is read-only", SQLITE_READONLY);
  } else {
    sqlite3_busy_timeout(db, options.busyMs);
    std::vector<std::string> mode;
    rc = Rows(db, "PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK && mode != std::vector<std::string>{"wal"}) rc = SQLITE_CANTOPEN;  // no WAL beside it
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = Exec(db, create);
    if (rc == SQLITE_OK) return db;
    Failed(failure, "cannot write: " + Message(db), rc);
  }
  sqlite3_close_v2(db);
  return nullptr;
}

}  // namespace engine
