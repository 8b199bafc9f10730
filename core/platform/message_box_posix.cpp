#include "core/platform/message_box.h"

// No desktop to show boxes on: the report sink is all there is.
namespace palvo {

bool MessageBoxesWanted() { return false; }

void ShowMessageBox(std::string_view) {}

}  // namespace palvo
