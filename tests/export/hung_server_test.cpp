/*
 * Points an export at a database server that takes the connection and then stays silent, and
 * checks that the export gives up instead of waiting for ever. A listening socket that nobody
 * accepts from stands in for the server, and its address replaces the real one in the settings.
 * The network timeouts, a process-wide default, are shortened for the length of the test and put
 * back afterwards. Socket, settings and timeouts must all be in place before the export starts and
 * stay alive until it returns.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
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

// A server that accepts connections (the kernel completes them into the
// backlog) and never says a word, on a free port of the test server's
// address. `server` is its "host:port".
UniqueFd SilentListener(const TestStore& store, std::string& server) {
  const std::string value = store.Settings().at("MySQL_Server");
  const std::string address_text = value.substr(0, value.find(':'));
  UniqueFd listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one it took.
  address.sin_port = 0;
  inet_pton(AF_INET, address_text.c_str(), &address.sin_addr);
  socklen_t length = sizeof address;
  if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.get(), 16) != 0 ||
      getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ADD_FAILURE() << "cannot listen on " << address_text;
  }
  server = address_text + ":" + std::to_string(ntohs(address.sin_port));
  return listener;
}

class ShortNetworkTimeouts {
 public:
  // The old value is saved before the body overwrites the global, so the destructor can restore it
  // for later tests.
  ShortNetworkTimeouts() : saved_(default_network_timeouts) { default_network_timeouts = {2, 2}; }
  ~ShortNetworkTimeouts() { default_network_timeouts = saved_; }

 private:
  NetworkTimeouts saved_;
};

// What the driver says of a server that never answered.
const PerEngine<const char*> kNoAnswer = {"", "Lost connection", "timeout expired"};

class HungServerTest : public ::testing::TestWithParam<Engine> {};

TEST_P(HungServerTest, ExportEndsWithTheFailedOpenAndItsBoxes) {
  TestStore store(GetParam(), false);
  TempDir dir;
  std::string silent_server;
  // Held to the end of the test: once this socket closes, connections would be refused at once
  // rather than left unanswered.
  const UniqueFd listener = SilentListener(store, silent_server);
  std::map<std::string, std::string> values = store.Settings();
  values["MySQL_Server"] = silent_server;
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = dir.File("import.txt");
  values["ForeAftExportFile"] = dir.File("receipts.txt");
  SettingsFile settings(values);
  const ShortNetworkTimeouts timeouts;
  CaptureSink capture;

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ExportProcessor().Export(), -2);
  // Far above the timeouts of 2 set above, so a slow machine passes but an endless wait does not.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  ASSERT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(capture.lines[0], "Palvo Conduit Open - Could not open Database");
  // rfind from position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(capture.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture.lines[1];
  EXPECT_NE(capture.lines[1].find(kNoAnswer.Of(GetParam())), std::string::npos) << capture.lines[1];
  EXPECT_FALSE(FileExists(dir.File("receipts.txt")));
}

INSTANTIATE_TEST_SUITE_P(Servers, HungServerTest, ::testing::ValuesIn(ServerEngines()),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
