#pragma once

#include <string_view>

// A real modal message box for a host on a desktop. The report sink stays
// where every box is written; with PALVO_MESSAGE_BOXES=1 a Windows host also
// shows each box on the screen and waits until it is dismissed. Never for
// services, schedulers or tests.
namespace palvo {

bool MessageBoxesWanted();
// Shows `text` with an OK button and returns when the user dismissed it.
void ShowMessageBox(std::string_view text);

}  // namespace palvo
