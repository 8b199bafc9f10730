#pragma once

#include <utility>

#include "core/status.h"

// One database step of a processor: run it; when the layer throws its error
// type, report the error and return the step's failure status.
namespace palvo {

template <class Error, class Report, class Body>
Status RunStep(Status failure, Report&& report, Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const Error& error) {
    std::forward<Report>(report)(error);
    return failure;
  }
  return status::kOk;
}

}  // namespace palvo
