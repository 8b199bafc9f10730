#pragma once

// The conduit's exit statuses.
namespace palvo::host {

inline constexpr int kAllSucceeded = 0;  // every call returned 0, or no check failed
inline constexpr int kSomeFailed = 1;    // a call returned a nonzero status, or a check failed
inline constexpr int kCannotRun = 2;     // wrong arguments, or the plug-in could not be loaded

}  // namespace palvo::host
