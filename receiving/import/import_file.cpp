#include "receiving/import/import_file.h"

#include <cerrno>
#include <cstring>

namespace palvo {

LineRead ReadImportFileLine(std::FILE* file, ImportLineBuffer& buffer, std::string_view& line) {
  if (std::fgets(buffer.data(), static_cast<int>(buffer.size()), file) == nullptr) {
    return std::ferror(file) ? LineRead::kFailed : LineRead::kEnd;
  }
  std::size_t length = std::strlen(buffer.data());
  if (length > 0 && buffer[length - 1] == '\n') {
    --length;
    if (length > 0 && buffer[length - 1] == '\r') --length;
  } else if (length == buffer.size() - 1 && buffer[length - 1] == '\r') {
    // The buffer filled up just before a line feed: the carriage return
    // still belongs to the line end, and the line feed is consumed with it.
    int next = std::getc(file);
    if (next == '\n') {
      --length;
    } else if (next != EOF) {
      std::ungetc(next, file);
    }
  }
  line = std::string_view(buffer.data(), length);
  return LineRead::kLine;
}

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

namespace {

FileIdentity IdentityOf(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

std::string ImportFileFailureText(const std::string& path, int error_number) {
  return "Could not read import file " + path + ": " + std::strerror(error_number) + " (errno " +
         std::to_string(error_number) + ")";
}

int ImportFile::Open(const std::string& path) {
  Close();
  identity_ = FileIdentity{};
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return errno != 0 ? errno : EIO;
  file_.reset(file);
  struct stat status {};
  if (::fstat(fileno(file), &status) == 0) identity_ = IdentityOf(status);
  return 0;
}

void ImportFile::Close() { file_.reset(); }

LineRead ImportFile::ReadLine(std::string_view& line) {
  if (!file_) return LineRead::kEnd;
  return ReadImportFileLine(file_.get(), buffer_, line);
}

}  // namespace palvo
