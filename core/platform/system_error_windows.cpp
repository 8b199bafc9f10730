#include <windows.h>

#include "core/platform/system_error.h"
#include "core/text.h"

namespace palvo {

std::string SystemErrorText(unsigned long code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text != nullptr)
    message = std::string(TrimRight(std::string_view(text, length)));
  if (text != nullptr) LocalFree(text);
  if (message.empty()) message = "unknown error";
  return message + " (error " + std::to_string(code) + ")";
}

}  // namespace palvo
