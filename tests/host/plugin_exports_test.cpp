// The two plug-ins as the host sees them: each loads on its own, both load
// into one process together, and each exports exactly Fore and Aft.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

struct LibraryCloser {
  void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

struct PipeCloser {
  void operator()(std::FILE* pipe) const { pclose(pipe); }
};

const char* const kPlugins[] = {PALVO_BUILD_DIR "/recvlink.so", PALVO_BUILD_DIR "/assetlink.so"};

Library Load(const char* path) {
  Library library(dlopen(path, RTLD_NOW | RTLD_LOCAL));
  EXPECT_NE(library, nullptr) << path << ": " << dlerror();
  return library;
}

// The names of the dynamic symbols the library defines.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::set<std::string> names;
  std::unique_ptr<std::FILE, PipeCloser> pipe(
      popen(("nm -D --defined-only '" + path + "' 2>&1").c_str(), "r"));
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::istringstream fields(line);
    std::string value, type, name;
    if (fields >> value >> type >> name) {
      names.insert(name);
    } else {
      names.insert(line);  // an nm message: shows up in the failure
    }
  }
  return names;
}

TEST(PluginExportsTest, EachExportsExactlyForeAndAft) {
  for (const char* path : kPlugins) {
    EXPECT_EQ(DefinedDynamicSymbols(path), (std::set<std::string>{"Aft", "Fore"})) << path;
  }
}

TEST(PluginExportsTest, BothLoadIntoOneProcessWithTheirOwnEntryPoints) {
  Library receiving = Load(kPlugins[0]);
  Library asset = Load(kPlugins[1]);
  ASSERT_TRUE(receiving && asset);
  void* entry[2][2] = {};
  void* handles[2] = {receiving.get(), asset.get()};
  for (int i = 0; i < 2; ++i) {
    entry[i][0] = dlsym(handles[i], "Fore");
    entry[i][1] = dlsym(handles[i], "Aft");
    EXPECT_NE(entry[i][0], nullptr) << kPlugins[i];
    EXPECT_NE(entry[i][1], nullptr) << kPlugins[i];
  }
  EXPECT_NE(entry[0][0], entry[1][0]);
  EXPECT_NE(entry[0][1], entry[1][1]);
}

}  // namespace
