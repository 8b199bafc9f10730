#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/platform/message_box.h"
#include "core/platform/wide_text.h"

namespace palvo {

bool MessageBoxesWanted() {
  const char* wanted = std::getenv("PALVO_MESSAGE_BOXES");
  return wanted != nullptr && std::strcmp(wanted, "1") == 0;
}

void ShowMessageBox(std::string_view text) {
  MessageBoxW(nullptr, WideFromUtf8(text).c_str(), nullptr,
              MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace palvo
