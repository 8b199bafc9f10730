#include <iconv.h>

#include <cerrno>
#include <utility>

#include "core/platform/charset_converter.h"

namespace palvo {
namespace {

const auto kIconvFailed = static_cast<std::size_t>(-1);
const auto kNoHandle = reinterpret_cast<iconv_t>(-1);

}  // namespace

CharsetConverter::~CharsetConverter() { Close(); }

CharsetConverter::CharsetConverter(CharsetConverter&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

CharsetConverter& CharsetConverter::operator=(CharsetConverter&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void CharsetConverter::Close() noexcept {
  if (handle_ != nullptr) iconv_close(static_cast<iconv_t>(handle_));
  handle_ = nullptr;
}

bool CharsetConverter::Open(const std::string& to, const std::string& from) {
  Close();
  iconv_t handle = iconv_open(to.c_str(), from.c_str());
  if (handle == kNoHandle) return false;
  handle_ = handle;
  return true;
}

int CharsetConverter::Convert(std::string_view in, std::string& out, std::size_t& stop) const {
  const auto handle = static_cast<iconv_t>(handle_);
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  // iconv reads through a pointer to non-const, but never writes the input.
  char* next_in = const_cast<char*>(in.data());
  std::size_t left_in = in.size();
  out.resize(in.size() + in.size() / 2 + 8);
  std::size_t used = 0;
  bool flushing = false;  // after the input: what a converter still holds back
  for (;;) {
    char* next_out = out.data() + used;
    std::size_t left_out = out.size() - used;
    const std::size_t result = flushing ? iconv(handle, nullptr, nullptr, &next_out, &left_out)
                                        : iconv(handle, &next_in, &left_in, &next_out, &left_out);
    const int error = result == kIconvFailed ? errno : 0;
    used = out.size() - left_out;
    if (error == E2BIG) {
      out.resize(out.size() * 2);
    } else if (error != 0) {
      stop = static_cast<std::size_t>(next_in - in.data());
      return error;
    } else if (flushing) {
      break;
    } else {
      flushing = true;
    }
  }
  out.resize(used);
  return 0;
}

}  // namespace palvo
