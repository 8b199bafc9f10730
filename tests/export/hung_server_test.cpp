#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <map>
#include <string>

#include "core/file_handle.h"
#include "receiving/export/export_processor.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

// Connect strings carry no port, so the silent server listens on the
// MariaDB port of a loopback address of its own.
constexpr const char* kSilentServer = "127.0.0.23";

// A server that accepts connections (the kernel completes them into the
// backlog) and never says a word.
UniqueFd SilentListener() {
  UniqueFd listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int yes = 1;
  setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(3306);
  inet_pton(AF_INET, kSilentServer, &address.sin_addr);
  if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.get(), 16) != 0) {
    ADD_FAILURE() << "cannot listen on " << kSilentServer << ":3306";
  }
  return listener;
}

class ShortNetworkTimeouts {
 public:
  ShortNetworkTimeouts() : saved_(default_network_timeouts) { default_network_timeouts = {2, 2}; }
  ~ShortNetworkTimeouts() { default_network_timeouts = saved_; }

 private:
  NetworkTimeouts saved_;
};

TEST(HungServerTest, ExportEndsWithTheFailedOpenAndItsBoxes) {
  TestStore store(Engine::kMariaDB, false);
  TempDir dir;
  std::map<std::string, std::string> values = store.Settings();
  values["MySQL_Server"] = kSilentServer;
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = dir.File("import.txt");
  values["ForeAftExportFile"] = dir.File("receipts.txt");
  SettingsFile settings(values);
  const UniqueFd listener = SilentListener();
  const ShortNetworkTimeouts timeouts;
  CaptureSink capture;

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ExportProcessor().Export(), -2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  ASSERT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(capture.lines[0], "Palvo Conduit Open - Could not open Database");
  EXPECT_EQ(capture.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture.lines[1];
  EXPECT_NE(capture.lines[1].find("Lost connection"), std::string::npos) << capture.lines[1];
  EXPECT_FALSE(FileExists(dir.File("receipts.txt")));
}

}  // namespace
}  // namespace palvo::testing
