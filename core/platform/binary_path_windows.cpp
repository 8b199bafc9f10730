#include <windows.h>

#include <vector>

#include "core/platform/binary_path.h"
#include "core/platform/wide_text.h"

namespace palvo {

bool OwnBinaryPath(std::string& path, std::string& error) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      error = "cannot find the conduit binary (GetModuleFileName error " +
              std::to_string(GetLastError()) + ")";
      return false;
    }
    if (length < buffer.size()) {
      path = Utf8FromWide(std::wstring_view(buffer.data(), length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace palvo
