#pragma once

#include <cstddef>
#include <string>

#include "tests/support/temp_dir.h"

// A small disk of its own that a test can fill for real: a tmpfs mounted on
// a fresh folder, in a mount namespace of the test process's own, so that a
// test that dies leaves no mount behind. Mounting needs the right to (root,
// as the test suite runs); without it the constructor fails the test.
namespace palvo::testing {

class SmallDisk {
 public:
  // A disk of `bytes` (rounded up to whole pages by the system).
  explicit SmallDisk(std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  std::string File(const std::string& name) const { return dir_.File(name); }
  // Fills the disk with a filler file until at most `bytes` stay free.
  void LeaveFree(std::size_t bytes);
  // Removes the filler: the disk has room again.
  void MakeRoom();

 private:
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace palvo::testing
