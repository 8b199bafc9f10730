// The run-lock file of an SQLite store ("<store>.lock"): a run that finds
// the lock held reads what the holder wrote into it and names it in its
// note.
//
// Input: the lock file's bytes as another run (or any program) left them.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
  // A lock file is taken only beside a store that exists.
  static const bool store_made = [&] {
    const int fd = open(store.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    return fd >= 0 && close(fd) == 0;
  }();
  Require(store_made, "the store file is there");

  lock.Write(data, size);
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  StoreLockFile file;
  Require(file.Take(store, std::chrono::milliseconds(0)) == StoreLockFile::Result::kHeld,
          "a lock another holder has is held");
  const std::string& holder = file.Holder();
  Require(!holder.empty(), "a held lock names a holder");
  // The holder is one line of the note: the lock file's characters in
  // order, each run of control bytes (a NUL, a line end) one blank.
  Require(Trim(holder) == holder, "the holder has no white space at either end");
  Require(holder.size() <= 4096 + 256, "the holder is read up to about 4 KiB");
  // A lock file with nothing to say gets a text of the reader's own.
  bool says_something = false;
  for (const char c : content) {
    says_something = says_something || (static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
  }
  std::size_t at = 0;
  for (const char c : says_something ? holder : std::string()) {
    Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "the holder has no control byte");
    if (c == ' ') continue;
    at = content.find(c, at);
    Require(at != std::string_view::npos, "the holder's characters are the lock file's, in order");
    ++at;
  }
  const std::string note = StoreHeldNote(store, holder, std::chrono::milliseconds(1500));
  if (kCheckHolderNul) {
    Require(note.find(holder) != std::string::npos, "the note names the holder whole");
  }
  return 0;
}
