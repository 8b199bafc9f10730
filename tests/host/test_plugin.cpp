// A plug-in for testing the host: Fore and Aft return the numbers in
// CONDUIT_TEST_FORE and CONDUIT_TEST_AFT (0 when unset) and append their name
// to the file named by CONDUIT_TEST_CALLS, when set. Built also without Aft
// and without Fore.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::int16_t Answer(const char* name, const char* variable) {
  if (const char* calls = std::getenv("CONDUIT_TEST_CALLS")) {
    if (std::FILE* file = std::fopen(calls, "a")) {
      std::fprintf(file, "%s\n", name);
      std::fclose(file);
    }
  }
  const char* value = std::getenv(variable);
  return static_cast<std::int16_t>(value != nullptr ? std::atoi(value) : 0);
}

}  // namespace

#ifndef CONDUIT_TEST_WITHOUT_FORE
extern "C" __attribute__((visibility("default"))) std::int16_t Fore(void) {
  return Answer("Fore", "CONDUIT_TEST_FORE");
}
#endif

#ifndef CONDUIT_TEST_WITHOUT_AFT
extern "C" __attribute__((visibility("default"))) std::int16_t Aft(void) {
  return Answer("Aft", "CONDUIT_TEST_AFT");
}
#endif
