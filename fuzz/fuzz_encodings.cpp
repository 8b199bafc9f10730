#include "fuzz/fuzz_encodings.h"

#include <array>
#include <string>

#include "fuzz/fuzz_check.h"

namespace palvo::fuzz {
namespace {

struct Named {
  const char* name;
  bool multibyte;
};

constexpr Named kNames[] = {
    {"UTF-8", true},  {"windows-1252", false}, {"ISO-8859-15", false},
    {"CP850", false}, {"CP932", true},         {"GB18030", true},
};
constexpr std::size_t kCount = sizeof kNames / sizeof kNames[0];

std::array<FileEncoding, kCount>& Opened() {
  static std::array<FileEncoding, kCount> encodings = [] {
    std::array<FileEncoding, kCount> opened;
    for (std::size_t i = 0; i < kCount; ++i) {
      std::string error;
      Require(opened[i].Open(kNames[i].name, error), "every character set of the targets opens");
    }
    return opened;
  }();
  return encodings;
}

}  // namespace

FuzzEncoding PickEncoding(std::uint8_t selector) {
  const std::size_t i = selector % kCount;
  return {kNames[i].name, kNames[i].multibyte, &Opened()[i]};
}

}  // namespace palvo::fuzz
