#include "tests/docs/file_formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace palvo::docs {
namespace {

std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(PALVO_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in) << name << " cannot be read";
  return text.str();
}

struct Document {
  const char* name;
  const char* path;
  DocStyle style;
};
void PrintTo(const Document& document, std::ostream* os) { *os << document.path; }

class FileFormatsSection : public ::testing::TestWithParam<Document> {};

// The tables and examples of the section are those the code generates from
// the tables it reads and writes the files by; build/update_file_formats
// rewrites them after a change.
TEST_P(FileFormatsSection, EqualsTheCodesTables) {
  const std::string text = ReadSource(GetParam().path);
  std::vector<std::string> missing;
  const std::string generated = ReplaceBlocks(text, GetParam().style, missing);
  EXPECT_TRUE(missing.empty()) << GetParam().path << " lacks the markers of " << missing.front();
  EXPECT_TRUE(generated == text) << GetParam().path
                                 << " differs from the file formats of the code; "
                                 << "run build/update_file_formats and review the change";
}

INSTANTIATE_TEST_SUITE_P(Documents, FileFormatsSection,
                         ::testing::Values(Document{"Readme", "README.md", DocStyle::kMarkdown},
                                           Document{"ManualPage", "dist/conduit.1.in",
                                                    DocStyle::kRoff}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

std::string Block(const std::vector<GeneratedBlock>& blocks, const std::string& name) {
  for (const GeneratedBlock& block : blocks) {
    if (block.name == name) return block.text;
  }
  ADD_FAILURE() << "no block " << name;
  return {};
}

// The length the block's table adds up to.
std::size_t TableLength(const std::string& block) {
  const std::size_t at = block.find("Length ");
  return at == std::string::npos ? 0 : std::stoul(block.substr(at + 7));
}

// The example lines of a block: its lines indented by four blanks.
std::vector<std::string> ExampleLines(const std::string& block) {
  std::vector<std::string> lines;
  std::istringstream in(block);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    ", 0) == 0) lines.push_back(line.substr(4));
  }
  return lines;
}

// The worked examples are records the writers built: each is as long as the
// table of its kind adds up to, and ends in CR LF.
TEST(FileFormatExamples, RecordsAreAsLongAsTheirTables) {
  const std::vector<GeneratedBlock> blocks = FileFormatBlocks(DocStyle::kMarkdown);
  const std::vector<std::string> receipts = ExampleLines(Block(blocks, "export-examples"));
  ASSERT_EQ(receipts.size(), 3u);
  const std::string kinds[] = {"export-HDR", "export-LIN", "export-DET"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string end = "<CR><LF>";
    ASSERT_GE(receipts[i].size(), end.size());
    EXPECT_EQ(receipts[i].substr(receipts[i].size() - end.size()), end);
    EXPECT_EQ(receipts[i].size() - end.size(), TableLength(Block(blocks, kinds[i]))) << kinds[i];
    EXPECT_EQ(receipts[i].substr(0, 3), kinds[i].substr(7));
  }
  const std::vector<std::string> assets = ExampleLines(Block(blocks, "asset-examples"));
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[1].size() - 8, TableLength(Block(blocks, "asset-export")));
  // The import line is the export record's first columns.
  EXPECT_EQ(assets[1].substr(0, assets[0].size()), assets[0]);
}

}  // namespace
}  // namespace palvo::docs
