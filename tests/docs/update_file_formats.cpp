// Rewrites the generated parts of the "File formats" sections of README.md
// and dist/conduit.1.in from the tables the plug-ins use.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docs/file_formats.h"

namespace {

bool Rewrite(const std::string& path, palvo::docs::DocStyle style) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "%s cannot be read\n", path.c_str());
    return false;
  }
  std::vector<std::string> missing;
  const std::string updated = palvo::docs::ReplaceBlocks(text.str(), style, missing);
  for (const std::string& name : missing) {
    std::fprintf(stderr, "%s has no markers of the block %s\n", path.c_str(), name.c_str());
  }
  if (updated == text.str()) return missing.empty();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << updated;
  if (!out.flush()) {
    std::fprintf(stderr, "%s cannot be written\n", path.c_str());
    return false;
  }
  std::printf("rewrote %s\n", path.c_str());
  return missing.empty();
}

}  // namespace

int main() {
  const std::string source = PALVO_SOURCE_DIR;
  const bool readme = Rewrite(source + "/README.md", palvo::docs::DocStyle::kMarkdown);
  const bool manual = Rewrite(source + "/dist/conduit.1.in", palvo::docs::DocStyle::kRoff);
  return readme && manual ? 0 : 1;
}
