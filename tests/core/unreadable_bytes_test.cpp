// The words a note uses for the bytes of an import line that do not read in
// the file's character set.
#include "core/unreadable_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace palvo {
namespace {

struct UnreadCase {
  const char* name;
  const char* encoding;
  std::string line;
  std::string reason;
};
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class UnreadableBytes : public ::testing::TestWithParam<UnreadCase> {};

TEST_P(UnreadableBytes, NameTheBytesAndWhy) {
  const UnreadCase& c = GetParam();
  FileEncoding encoding;
  std::string error;
  ASSERT_TRUE(encoding.Open(c.encoding, error)) << error;
  std::string text = c.line;
  const Conversion conversion = encoding.ToUtf8(text);
  ASSERT_FALSE(conversion.ok);
  EXPECT_EQ(UnreadableBytesReason(c.line, conversion, encoding), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableBytes,
    ::testing::Values(
        UnreadCase{"UndefinedByte", "windows-1252", "ab\x81",
                   "byte 0x81 cannot be read as windows-1252"},
        UnreadCase{"CharacterCutOff", "CP932", "ab\x83", "byte 0x83 cannot be read as CP932"},
        // The NEC form of "≒"; CP932 writes the character as 81 E0.
        UnreadCase{"ReadOneWayOnly", "CP932", "a\x87\x90",
                   "bytes 0x87 0x90 read as a character that CP932 writes back otherwise"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo
