// The settings reader: a settings file in the registry editor's export format
// (UTF-8 with or without a byte-order mark, UTF-16LE with one; either
// header), read by RegistryKey and by DataStoreConfig for both plug-ins.
//
// Input: the settings file's bytes as they stand.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/datastore_config.h"
#include "core/registry.h"
#include "core/text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_file.h"

namespace palvo::fuzz {
namespace {

constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// Every value the plug-ins read.
constexpr const char* kKnownNames[] = {
    "DBType",
    "Access_Path",
    "Path",
    "MySQL_DB",
    "MySQL_Driver",
    "MySQL_PWD",
    "MySQL_Server",
    "MySQL_UID",
    "MSSQL_DB",
    "MSSQL_Driver",
    "MSSQL_PWD",
    "MSSQL_Server",
    "MSSQL_UID",
    "ForeAftDll",
    "ForeAftImportFile",
    "ForeAftExportFile",
    "ForeAftFileEncoding",
    "",
};

// The value names the file itself offers: the texts between the first
// pairs of quotes of each line, as they stand (escapes left in).
std::vector<std::string> NamesInText(std::string_view text) {
  std::vector<std::string> names(std::begin(kKnownNames), std::end(kKnownNames));
  std::size_t at = 0;
  while (names.size() < 64) {
    const std::size_t open = text.find('"', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) break;
    names.emplace_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return names;
}

// Each value of `names` as the key gives it; nullopt for a missing one.
using Values = std::vector<std::optional<std::string>>;

Values Query(const RegistryKey& key, const std::vector<std::string>& names) {
  Values values;
  for (const std::string& name : names) {
    std::string value;
    const int error = key.QueryString(name, kAnySize, value);
    Require(error == 0 || error == ENOENT, "a value is there or missing");
    values.push_back(error == 0 ? std::optional<std::string>(value) : std::nullopt);
  }
  return values;
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The same text as UTF-16LE with its byte-order mark, from UTF-8.
std::string Utf16LeWithMark(std::string_view utf8) {
  std::string out = "\xFF\xFE";
  auto unit = [&](std::uint32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
    i += length;
  }
  return out;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// The key read from `bytes`: its result and its values.
struct Reading {
  int error;
  Values values;
};

Reading Read(ScratchFile& file, const std::string& bytes, const std::vector<std::string>& names) {
  file.Write(bytes);
  RegistryKey key;
  const int error = key.Open(file.Path(), DataStoreKeyPath());
  return {error, Query(key, names)};
}

// What DataStoreConfig took agrees with the key: each field it filled holds
// the value of its name, within the variant's buffer.
void CheckConfig(const SettingsVariant& variant, const RegistryKey& key) {
  const DataStoreConfig config(variant);
  auto holds = [&](const std::string& field, const std::string& name) {
    if (field.empty()) return true;
    std::string value;
    return key.QueryString(name, variant.buffer_size, value) == 0 && value == field;
  };
  const std::string group = config.DbType() + "_";
  Require(!config.Readable() || config.DbType() == "Access" || config.DbType() == "MySQL" ||
              config.DbType() == "MSSQL",
          "readable settings name one of the three stores");
  Require(holds(config.AccessPath, variant.access_path_value), "AccessPath is its value");
  Require(holds(config.Driver, group + "Driver") && holds(config.Server, group + "Server") &&
              holds(config.DB, group + "DB") && holds(config.UID, group + "UID") &&
              holds(config.PWD, group + "PWD"),
          "the connection values are those of the DBType's group");
  Require(holds(config.ForeAftDll, "ForeAftDll") &&
              holds(config.ForeAftImportFile, "ForeAftImportFile") &&
              holds(config.ForeAftExportFile, "ForeAftExportFile") &&
              holds(config.ForeAftFileEncoding, "ForeAftFileEncoding"),
          "the file values are their values");
}

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The boxes and notes of DataStoreConfig are not what is checked here.
  setenv("PALVO_REPORT", "/dev/null", 1);
  setenv("PALVO_QUIET", "1", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  static ScratchFile file("registry.reg");
  static const bool named = setenv("PALVO_REGISTRY", file.Path().c_str(), 1) == 0;
  Require(named, "PALVO_REGISTRY can be set");

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> names = NamesInText(bytes);
  file.Write(bytes);
  RegistryKey key;
  const int error = key.Open(file.Path(), DataStoreKeyPath());
  Require(error == 0 || error == ENOENT || error == EINVAL,
          "the file is read, has no key or is refused");
  const Values values = Query(key, names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!values[i]) continue;
    const std::string& value = *values[i];
    Require(IsUtf8(value), "a value is UTF-8");
    Require(value.find('\0') == std::string::npos, "a value holds no zero character");
    std::string out = "unchanged";
    Require(key.QueryString(names[i], value.size() + 1, out) == 0 && out == value,
            "a value fits a buffer of its length and the terminating zero");
    out = "unchanged";
    Require(key.QueryString(names[i], value.size(), out) == ERANGE && out == "unchanged",
            "a value does not fit a buffer of its length alone, and nothing is copied");
    Require(key.QueryString(UpperCase(names[i]), value.size() + 1, out) == 0 && out == value,
            "value names compare without regard to letter case");
  }
  if (error != EINVAL) {
    CheckConfig(kReceivingSettings, key);
    CheckConfig(kAssetSettings, key);
  }

  // The same text in the other forms the file may take reads the same.
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!IsUtf8(text) || text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE")) return 0;
  const Reading plain{error, values};
  for (const std::string& other : {std::string(text), "\xEF\xBB\xBF" + std::string(text),
                                   Utf16LeWithMark(text), WithCrLf(text)}) {
    const Reading reading = Read(file, other, names);
    Require(reading.error == plain.error && reading.values == plain.values,
            "UTF-8 with or without its mark, UTF-16LE and CRLF line ends read alike");
  }
  return 0;
}
