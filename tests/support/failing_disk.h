#pragma once

#include <ostream>

// A disk that fails under the SQLite engine: a file-system layer over the
// real one, made the default while the object lives, that fails a chosen
// kind of call from its Nth on, once or from then on. Files opened through
// it must be closed before it goes. The SQLite3 ODBC driver loads the same
// engine into the process and opens its databases with the default layer,
// so the receiving store's sessions opened meanwhile go through it too.
namespace palvo::testing {

class FailingDisk {
 public:
  enum class Call {
    kDatabaseWrite,  // a write to the database file
    kJournalWrite,   // a write to its rollback journal
    kSync,           // a sync of either
  };
  enum class Error { kIoError, kDiskFull };

  // Calls of that kind before `first_failing` succeed; the call numbered
  // `first_failing` (0-based) fails, and with `for_good` every later one too.
  FailingDisk(Call call, int first_failing, bool for_good, Error error = Error::kIoError);
  ~FailingDisk();
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  // How many calls failed.
  int failures() const;
};

// One way the disk fails, for a table of test cases named after it.
struct DiskFault {
  const char* name;
  FailingDisk::Call call;
  bool for_good;
  FailingDisk::Error error;
};
inline void PrintTo(const DiskFault& fault, std::ostream* os) { *os << fault.name; }

}  // namespace palvo::testing
