#pragma once

#include <string>
#include <vector>

// The "File formats" description of the README and the manual page,
// generated from the tables the plug-ins read and write their files by, and
// worked examples made by the plug-ins' own code.
namespace palvo::docs {

enum class DocStyle { kMarkdown, kRoff };

struct GeneratedBlock {
  std::string name;
  std::string text;  // ends in a line feed
};

std::vector<GeneratedBlock> FileFormatBlocks(DocStyle style);

// The document with the text between each block's markers replaced by the
// block:
//   Markdown: <!-- file-formats NAME --> ... <!-- end file-formats -->
//   roff:     .\" file-formats NAME ... .\" end file-formats
// `missing` lists the blocks whose markers the document lacks.
std::string ReplaceBlocks(const std::string& document, DocStyle style,
                          std::vector<std::string>& missing);

}  // namespace palvo::docs
