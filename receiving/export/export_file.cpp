#include "receiving/export/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo {

ExportFile::~ExportFile() { Release(); }

bool ExportFile::Open(const std::string& path) {
  Release();
  // "e": the descriptor is not inherited by programs the host starts.
  stream_ = std::fopen(path.c_str(), "ae");
  if (stream_ == nullptr) return false;
  struct stat info {};
  const int descriptor = fileno(stream_);
  if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
    opened_length_ = info.st_size;
    cut_descriptor_ = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  }
  return true;
}

bool ExportFile::Write(std::string_view record) {
  if (stream_ == nullptr) return false;
  return std::fwrite(record.data(), 1, record.size(), stream_) == record.size();
}

bool ExportFile::Close() {
  if (stream_ == nullptr) return true;
  const bool flushed = std::fflush(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  return flushed && closed;
}

void ExportFile::CutBack() {
  // Close first: whatever the stream still buffers must land before the cut,
  // not after it.
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (cut_descriptor_ >= 0 && ftruncate(cut_descriptor_, opened_length_) != 0) {
    // Nothing more can be done: the records of this pass stay in the file.
  }
  Release();
}

void ExportFile::Release() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (cut_descriptor_ >= 0) {
    ::close(cut_descriptor_);
    cut_descriptor_ = -1;
  }
  opened_length_ = 0;
}

}  // namespace palvo
