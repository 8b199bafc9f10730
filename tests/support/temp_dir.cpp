#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/utf8_path.h"

namespace palvo::testing {

namespace {

// PALVO_TEST_TMPDIR when set, else the system's temporary folder. The
// Windows tests name a folder that the Linux drivers Wine hands the stores
// to can open too.
std::filesystem::path TempRoot() {
  const char* root = std::getenv("PALVO_TEST_TMPDIR");
  if (root != nullptr && *root != '\0') return root;
  return std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir() {
  static std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path root = TempRoot();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "palvo-test-" << std::hex << random();
    // Forward slashes on every system: the path also reaches ODBC drivers.
    const std::string path = root.generic_string() + "/" + name.str();
    std::error_code failure;
    if (std::filesystem::create_directory(PathFromUtf8(path), failure)) {
      path_ = path;
      return;
    }
    if (failure) throw std::runtime_error("cannot create a folder in " + root.string());
  }
  throw std::runtime_error("cannot find an unused folder name in " + root.string());
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(PathFromUtf8(path_), ignored);
}

std::string ReadFile(const std::string& path) {
  // Paths are UTF-8, also on Windows (where a plain string would be read in
  // the narrow code page).
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out << content;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(PathFromUtf8(path), ignored);
}

}  // namespace palvo::testing
