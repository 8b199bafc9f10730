#include "tests/support/failing_disk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

namespace palvo::testing {
namespace {

struct Plan {
  FailingDisk::Call call = FailingDisk::Call::kDatabaseWrite;
  int first_failing = 0;
  bool for_good = false;
  int error = SQLITE_IOERR_WRITE;
  int seen = 0;
  int failures = 0;
};

Plan plan;
sqlite3_vfs* real_vfs = nullptr;
sqlite3_vfs failing_vfs;

// One open file: the layer's header, then the real file's own structure.
struct File {
  sqlite3_file base;
  bool database;
  bool journal;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

// True when this call is to fail.
bool Fails(FailingDisk::Call call) {
  if (call != plan.call) return false;
  int number = plan.seen++;
  bool fails = number == plan.first_failing || (plan.for_good && number > plan.first_failing);
  if (fails) ++plan.failures;
  return fails;
}

int Close(sqlite3_file* file) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xRead(real, buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  File* f = Of(file);
  if ((f->database && Fails(FailingDisk::Call::kDatabaseWrite)) ||
      (f->journal && Fails(FailingDisk::Call::kJournalWrite))) {
    return plan.error;
  }
  return f->Real()->pMethods->xWrite(f->Real(), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xTruncate(real, size);
}
int Sync(sqlite3_file* file, int flags) {
  File* f = Of(file);
  if ((f->database || f->journal) && Fails(FailingDisk::Call::kSync)) return SQLITE_IOERR_FSYNC;
  return f->Real()->pMethods->xSync(f->Real(), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xFileSize(real, size);
}
int Lock(sqlite3_file* file, int level) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xLock(real, level);
}
int Unlock(sqlite3_file* file, int level) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xUnlock(real, level);
}
int CheckReservedLock(sqlite3_file* file, int* result) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xCheckReservedLock(real, result);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xFileControl(real, op, arg);
}
int SectorSize(sqlite3_file* file) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xSectorSize(real);
}
int DeviceCharacteristics(sqlite3_file* file) {
  sqlite3_file* real = Of(file)->Real();
  return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1 methods: no shared memory, so the engine keeps to a rollback
// journal, the mode of both stores.
const sqlite3_io_methods kMethods = {1,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  File* f = Of(file);
  std::memset(f, 0, sizeof(File));
  f->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  f->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
  int rc = real_vfs->xOpen(real_vfs, name, f->Real(), flags, out_flags);
  file->pMethods = f->Real()->pMethods ? &kMethods : nullptr;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return real_vfs->xDelete(real_vfs, name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
  return real_vfs->xAccess(real_vfs, name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return real_vfs->xFullPathname(real_vfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return real_vfs->xDlOpen(real_vfs, name); }
void DlError(sqlite3_vfs*, int size, char* out) { real_vfs->xDlError(real_vfs, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return real_vfs->xDlSym(real_vfs, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { real_vfs->xDlClose(real_vfs, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) {
  return real_vfs->xRandomness(real_vfs, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) { return real_vfs->xSleep(real_vfs, microseconds); }
int CurrentTime(sqlite3_vfs*, double* now) { return real_vfs->xCurrentTime(real_vfs, now); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return real_vfs->xGetLastError ? real_vfs->xGetLastError(real_vfs, size, out) : 0;
}

}  // namespace

FailingDisk::FailingDisk(Call call, int first_failing, bool for_good, Error error) {
  plan = Plan{call, first_failing, for_good,
              error == Error::kDiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE};
  real_vfs = sqlite3_vfs_find(nullptr);
  failing_vfs = sqlite3_vfs{};
  failing_vfs.iVersion = 1;
  failing_vfs.szOsFile = static_cast<int>(sizeof(File)) + real_vfs->szOsFile;
  failing_vfs.mxPathname = real_vfs->mxPathname;
  failing_vfs.zName = "failing-disk";
  failing_vfs.xOpen = Open;
  failing_vfs.xDelete = Delete;
  failing_vfs.xAccess = Access;
  failing_vfs.xFullPathname = FullPathname;
  failing_vfs.xDlOpen = DlOpen;
  failing_vfs.xDlError = DlError;
  failing_vfs.xDlSym = DlSym;
  failing_vfs.xDlClose = DlClose;
  failing_vfs.xRandomness = Randomness;
  failing_vfs.xSleep = Sleep;
  failing_vfs.xCurrentTime = CurrentTime;
  failing_vfs.xGetLastError = GetLastError;
  EXPECT_EQ(sqlite3_vfs_register(&failing_vfs, 1), SQLITE_OK);
}

FailingDisk::~FailingDisk() {
  sqlite3_vfs_unregister(&failing_vfs);
  sqlite3_vfs_register(real_vfs, 1);
}

int FailingDisk::failures() const { return plan.failures; }

}  // namespace palvo::testing
