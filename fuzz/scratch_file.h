#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file that a target rewrites with every input, for the readers that take
// a path. It stands in a folder of its own, made under PALVO_FUZZ_SCRATCH
// (scripts/fuzz and scripts/test set it), else /dev/shm, else TMPDIR or
// /tmp, and removed again when the target ends normally.
namespace palvo::fuzz {

class ScratchFile {
 public:
  // `name` is the file's name in the folder, e.g. "registry.reg".
  explicit ScratchFile(const std::string& name);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return folder_; }
  // The descriptor the file is written through, open for reading and
  // writing.
  int Descriptor() const { return fd_; }
  // Makes the file hold exactly these bytes.
  void Write(const std::uint8_t* data, std::size_t size);
  void Write(const std::string& bytes) {
    Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }

 private:
  std::string folder_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace palvo::fuzz
