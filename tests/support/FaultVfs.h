/*
 * Connections opened under this VFS's name reach the disk through a thin layer of forwarding
 * calls. The first call to Get() builds the single instance and registers it with SQLite, so it
 * has to come before a connection asks for the VFS by name. Open then pairs each SQLite file with
 * a real one from the default VFS, and the shared method table unwraps that pair on each call. The
 * fault switch is read at call time, so turning it on or off also affects files already open.
 */
#pragma once
#include <sqlite3.h>

#include <cstring>

namespace testing_support {

// A SQLite VFS over the default one whose writes can be made to fail as on a full disk
// (SQLITE_FULL), so the store's full-disk path runs on a real file without filling one.
class FaultVfs {
public:
  static constexpr const char* NAME = "bulwark-fault";

  static FaultVfs& Get() {
    static FaultVfs vfs;
    return vfs;
  }
  // Shared by every file opened through this VFS, and it keeps its value until changed: a test
  // that sets it must clear it before later writes can succeed.
  bool diskFull = false;

private:
  struct File {
    // Must stay first: SQLite hands back a pointer to this base, and Real casts it to File.
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
  };

  FaultVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = NAME;
    // SQLite allocates this many bytes per file. If File takes 16 and the default VFS wants 120,
    // it allocates 136, and the real file starts at byte 16.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.pAppData = this;
    methods_ = {};
    // The 0 leaves the default VFS as it was, so only connections that name this one are affected.
    sqlite3_vfs_register(&vfs_, 0);
  }

  static FaultVfs& Of(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultVfs& self = Of(vfs);
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    // Gets real_ rather than vfs, whose pAppData now points to this object.
    const int rc = self.real_->xOpen(self.real_, name, wrapped->real, flags, outFlags);
    if (rc != SQLITE_OK || !wrapped->real->pMethods) {
      // Null methods tell SQLite there is nothing to close here.
      wrapped->base.pMethods = nullptr;
      return rc;
    }
    // An empty xClose means the table is not yet filled; the first file opened fills it for all.
    if (!self.methods_.xClose) self.Wrap(*wrapped->real->pMethods);
    wrapped->base.pMethods = &self.methods_;
    return rc;
  }

  // Every method passes through to the real file, except that writes fail while full.
  void Wrap(const sqlite3_io_methods& m) {
    // Copying first keeps iVersion, which tells SQLite which of the later methods exist.
    methods_ = m;
    methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      // Returns before the real write, so the file's bytes stay as they were.
      if (Get().diskFull) return SQLITE_FULL;
      return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
    methods_.xSync = [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
    methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
      return Real(f)->pMethods->xFileControl(Real(f), op, a);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
      if (Get().diskFull) return SQLITE_IOERR_SHMSIZE;  // the index beside a WAL cannot grow either
      return Real(f)->pMethods->xShmMap(Real(f), i, s, e, p);
    };
    methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
      return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
    methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    };
    methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    };
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

}  // namespace testing_support
