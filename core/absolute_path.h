#pragma once

#include <string>

#include "core/status.h"

// Paths in the settings must be absolute: a relative one would depend on the
// working folder of whatever started the run, and a Windows one (settings
// taken over from a Windows machine) names no file here.
namespace palvo {

// 0 when `value` is an absolute path; otherwise one note naming the setting
// and the value, and `failure`.
Status RequireAbsolutePath(const char* setting, const std::string& value, Status failure);

}  // namespace palvo
