#pragma once

#include <cstdio>
#include <cstdlib>

// The property checks of the fuzz targets. A check that fails aborts, so
// libFuzzer keeps the input as a finding exactly as it keeps a crash.
namespace palvo::fuzz {

// Stops the run with `what` when `holds` is false.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

// The checks that faults known when the targets were written trip; each is
// on unless the build turns it off (fuzz/CMakeLists.txt).
inline constexpr bool kCheckSeparatorInCharacter = PALVO_FUZZ_CHECK_SEPARATOR_IN_CHARACTER;
inline constexpr bool kCheckExportRoundTrip = PALVO_FUZZ_CHECK_EXPORT_ROUND_TRIP;
inline constexpr bool kCheckNulInLine = PALVO_FUZZ_CHECK_NUL_IN_LINE;
inline constexpr bool kCheckPendingRange = PALVO_FUZZ_CHECK_PENDING_RANGE;
inline constexpr bool kCheckHolderNul = PALVO_FUZZ_CHECK_HOLDER_NUL;
inline constexpr bool kCheckCalendarDate = PALVO_FUZZ_CHECK_CALENDAR_DATE;
inline constexpr bool kCheckEmptyHost = PALVO_FUZZ_CHECK_EMPTY_HOST;

}  // namespace palvo::fuzz
