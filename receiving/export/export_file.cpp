#include "receiving/export/export_file.h"

#include "core/file_handle.h"
#include "core/platform/file_descriptor.h"
#include "core/platform/file_identity.h"
#include "core/platform/file_stream.h"

namespace palvo {

ExportFile::~ExportFile() { Release(); }

bool ExportFile::Open(const std::string& path) {
  Release();
  stream_ = OpenFile(path, "a");
  if (stream_ == nullptr) return false;
  const int descriptor = fileno(stream_);
  if (IsRegularFile(descriptor)) {
    opened_length_ = IdentityOfDescriptor(descriptor).size;
    cut_descriptor_ = DuplicateDescriptor(descriptor);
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
  if (cut_descriptor_ >= 0 && !TruncateFile(cut_descriptor_, opened_length_)) {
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
    UniqueFd(cut_descriptor_).Reset();
    cut_descriptor_ = -1;
  }
  opened_length_ = 0;
}

}  // namespace palvo
