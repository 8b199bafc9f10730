// The server value of the settings split into host and port ("host:port",
// "host,port", "[v6 address]:port"), and the connect strings built from the
// connection values, which must hand each value to the driver unchanged
// whatever it holds.
//
// Input: up to five lines: the server value, then the driver, database,
// user and password values (a missing line is an empty value).
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/datastore_config.h"
#include "core/odbc/dialect.h"
#include "core/text.h"
#include "fuzz/fuzz_check.h"
#include "receiving/store/receiving_session.h"

namespace palvo::fuzz {
namespace {

bool IsPort(std::string_view text) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

void CheckSplit(const std::string& server) {
  const ServerAddress address = SplitServerValue(server);
  if (address.port.empty()) {
    Require(address.host == server, "without a port the server value stays whole");
    return;
  }
  Require(IsPort(address.port), "a port is a number from 1 to 65535");
  if (kCheckEmptyHost) Require(!address.host.empty(), "a server value with a port has a host");
  Require(server == address.host + ":" + address.port ||
              server == address.host + "," + address.port ||
              server == "[" + address.host + "]:" + address.port,
          "host and port are the server value's parts");
}

// The attributes of an ODBC connect string: keyword=value pairs separated by
// ';', a value in braces when it begins with '{', "}}" standing for '}'.
// Keywords are lower-cased and trimmed. Nullopt when it does not parse.
std::optional<std::multimap<std::string, std::string>> ParseConnectString(std::string_view text) {
  std::multimap<std::string, std::string> attributes;
  if (text.starts_with("ODBC;")) text.remove_prefix(5);
  while (!text.empty()) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string keyword = ToLower(Trim(text.substr(0, equals)));
    text.remove_prefix(equals + 1);
    std::string value;
    if (text.starts_with('{')) {
      std::size_t i = 1;
      for (;; ++i) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '}') {
          if (i + 1 < text.size() && text[i + 1] == '}') {
            value.push_back('}');
            ++i;
            continue;
          }
          break;
        }
        value.push_back(text[i]);
      }
      text.remove_prefix(i + 1);
      if (!text.empty() && !text.starts_with(';')) return std::nullopt;
    } else {
      const std::size_t end = text.find(';');
      value = std::string(text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    if (text.starts_with(';')) text.remove_prefix(1);
    attributes.emplace(keyword, value);
  }
  return attributes;
}

// Every keyword of the form holds the value it should, and there is no
// other keyword.
void CheckConnectString(ConnectForm form, const DataStoreConfig& config) {
  const std::string text = BuildConnectString(form, config);
  const auto attributes = ParseConnectString(text);
  Require(attributes.has_value(), "a connect string parses");
  const ServerAddress address = SplitServerValue(config.Server);
  std::map<std::string, std::string> expected = {
      {"driver", config.Driver}, {"server", address.host}, {"database", config.DB},
      {"uid", config.UID},       {"pwd", config.PWD},      {"option", "128"}};
  // psqlODBC reads only UID and PWD.
  if (form == ConnectForm::kImport && ImportLoginKeywords(config.Driver).user_and_password) {
    expected["user"] = config.UID;
    expected["password"] = config.PWD;
  }
  if (!address.port.empty()) expected["port"] = address.port;
  for (const auto& [keyword, value] : *attributes) {
    const auto it = expected.find(keyword);
    Require(it != expected.end(), "a connect string holds only the keywords of its form");
    Require(value == it->second, "each value reaches the driver unchanged");
  }
  for (const auto& [keyword, value] : expected) {
    Require(attributes->count(keyword) > 0, "a connect string holds every keyword of its form");
  }
}

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The one settings read below (of no file) reports where nobody looks.
  setenv("PALVO_REPORT", "/dev/null", 1);
  setenv("PALVO_QUIET", "1", 1);
  setenv("PALVO_REGISTRY", "/nonexistent/palvo-fuzz.reg", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The settings reader refuses a zero character; no value holds one.
  if (text.find('\0') != std::string_view::npos) return 0;
  std::string values[5];
  for (std::string& value : values) {
    const std::size_t end = text.find('\n');
    value = std::string(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  CheckSplit(values[0]);
  static DataStoreConfig config(kReceivingSettings);
  config.Server = values[0];
  config.Driver = values[1];
  config.DB = values[2];
  config.UID = values[3];
  config.PWD = values[4];
  CheckConnectString(ConnectForm::kExport, config);
  CheckConnectString(ConnectForm::kImport, config);
  return 0;
}
