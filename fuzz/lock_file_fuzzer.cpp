// The run-lock file of an SQLite store ("<store>.lock"): a run that finds
// the lock held reads what the holder wrote into it and names it in its
// note.
//
// Input: the lock file's bytes as another run (or any program) left them.
#include <sys/file.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/store_lock_file.h"
#include "core/text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  // This target holds the lock through the descriptor it writes with, so
  // every Take below finds it held and reads the holder at once.
  static ScratchFile lock(StoreLockFile::LockPath("store"));
  static const bool held = flock(lock.Descriptor(), LOCK_EX | LOCK_NB) == 0;
  Require(held, "the target holds the lock");
  const std::string store = lock.Folder() + "/store";
  Require(StoreLockFile::LockPath(store) == lock.Path(), "the lock file is the store's");

  lock.Write(data, size);
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  StoreLockFile file;
  Require(file.Take(store, std::chrono::milliseconds(0)) == StoreLockFile::Result::kHeld,
          "a lock another holder has is held");
  const std::string& holder = file.Holder();
  Require(!holder.empty(), "a held lock names a holder");
  const std::string_view trimmed = TrimRight(content);
  if (!trimmed.empty()) {
    Require(content.starts_with(holder), "the holder is what the lock file begins with");
    Require(TrimRight(holder) == holder, "the holder has no white space at its end");
    Require(holder.size() <= 4096 + 256, "the holder is read up to about 4 KiB");
  }
  const std::string note = StoreHeldNote(store, holder, std::chrono::milliseconds(1500));
  if (kCheckHolderNul) {
    Require(note.find(holder) != std::string::npos, "the note names the holder whole");
  }
  return 0;
}
