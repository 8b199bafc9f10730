/*
 * Each object makes a fresh folder with one file in it and keeps that file open until it is
 * destroyed, so every Write replaces the contents in place while the path stays the same.
 */
#include "fuzz/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace palvo::fuzz {
namespace {

std::string ScratchRoot() {
  const char* given = std::getenv("PALVO_FUZZ_SCRATCH");
  if (given != nullptr && *given != '\0') return given;
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace

ScratchFile::ScratchFile(const std::string& name) {
  std::string pattern = ScratchRoot() + "/palvo-fuzz-XXXXXX";
  // mkdtemp writes the folder's final name over the X's, so it needs a writable copy that ends in
  // a zero.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  Require(mkdtemp(buffer.data()) != nullptr, "the scratch folder can be made");
  folder_ = buffer.data();
  path_ = folder_ + "/" + name;
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Require(fd_ >= 0, "the scratch file can be made");
}

ScratchFile::~ScratchFile() {
  close(fd_);
  // The file goes first, because rmdir removes only an empty folder.
  unlink(path_.c_str());
  rmdir(folder_.c_str());
}

void ScratchFile::Write(const std::uint8_t* data, std::size_t size) {
  Require(ftruncate(fd_, 0) == 0, "the scratch file can be emptied");
  std::size_t done = 0;
  while (done < size) {
    // A write may take fewer bytes than asked: after 4096 of 10000, the next round puts 5904 at
    // offset 4096.
    const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    Require(n > 0, "the scratch file can be written");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace palvo::fuzz
