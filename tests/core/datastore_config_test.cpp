/*
 * Tests how a DataStoreConfig is filled from a settings file on disk, and what it shows the user
 * on the way. Most tests are tables of cases: a SettingsFile writes a map of values, a CaptureSink
 * records boxes and notes, and building the config does the read, so these objects must be created
 * in that order. A read takes the values in a fixed order and stops at the first one it can't go
 * on without, so the fields left filled show how far it came. The later suites cover the notes
 * beside the boxes, the watch over several reads, the file's character set and the warning about a
 * password that others can read.
 */
#include "core/datastore_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/capture_sink.h"
#include "tests/support/settings_file.h"

namespace palvo {
namespace {

using testing::CaptureSink;
using testing::SettingsFile;
using testing::SettingsText;
using Values = std::map<std::string, std::string>;

// The fields a DataStoreConfig ends up with.
struct Fields {
  // The empty defaults matter: a case names just the fields it expects, and every field it leaves
  // out must then be empty in the config too.
  std::string AccessPath = "";
  std::string ForeAftDll = "";
  std::string ForeAftImportFile = "";
  std::string ForeAftExportFile = "";
  std::string Driver = "";
  std::string Server = "";
  std::string DB = "";
  std::string UID = "";
  std::string PWD = "";
  // Compares all nine fields, so a value that was read although the read should have stopped
  // before it fails the case as well.
  bool operator==(const Fields&) const = default;
};

// Fills Fields by position, so the order here must stay that of the declarations in Fields. All
// members are strings, and a swapped pair would compile without a word.
Fields FieldsOf(const DataStoreConfig& config) {
  return {config.AccessPath,
          config.ForeAftDll,
          config.ForeAftImportFile,
          config.ForeAftExportFile,
          config.Driver,
          config.Server,
          config.DB,
          config.UID,
          config.PWD};
}

// GoogleTest finds this operator through the namespace of Fields and uses it to print both sides
// of a failed comparison by field name.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << "{AccessPath=" << f.AccessPath << " ForeAftDll=" << f.ForeAftDll
             << " ForeAftImportFile=" << f.ForeAftImportFile
             << " ForeAftExportFile=" << f.ForeAftExportFile << " Driver=" << f.Driver
             << " Server=" << f.Server << " DB=" << f.DB << " UID=" << f.UID << " PWD=" << f.PWD
             << "}";
}

// Works on its own copy, so the shared base maps stay as they are. A name the map lacks is added,
// which is how the encoding cases bring in ForeAftFileEncoding.
Values With(Values values, const std::string& name, const std::string& value) {
  values[name] = value;
  return values;
}

// Erasing a name that isn't in the map does nothing, so a misspelt name would leave the case
// running with the full set of values.
Values Without(Values values, const std::string& name) {
  values.erase(name);
  return values;
}

// Must stand above kMySql and kMsSql: constants at namespace scope in one source file are
// initialized from top to bottom, and those two copy this one.
const Values kForeAft = {{"ForeAftDll", "recvlink.so"},
                         {"ForeAftImportFile", "/data/import.txt"},
                         {"ForeAftExportFile", "/data/export.txt"}};

// map::insert keeps an entry that is already there, so on a name in both maps the value of `a`
// wins. In kAccess the two database groups both bring the ForeAft values, and each is kept once.
Values Merge(Values a, const Values& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The password contains ';' and '}', which have a meaning in an ODBC connect string. The expected
// PWD is the same text, so the config must hand it over as written in the file, with no quoting
// added.
const Values kMySql = Merge({{"DBType", "MySQL"},
                             {"MySQL_DB", "palvo_db"},
                             {"MySQL_Driver", "MariaDB Unicode"},
                             {"MySQL_PWD", "pw;x}y"},
                             {"MySQL_Server", "127.0.0.3"},
                             {"MySQL_UID", "palvo"}},
                            kForeAft);
// Its values differ from those of kMySql in all five database settings, so in kAccess, which holds
// both groups, a value taken from the wrong one would show.
const Values kMsSql = Merge({{"DBType", "MSSQL"},
                             {"MSSQL_DB", "Receiving"},
                             {"MSSQL_Driver", "FreeTDS"},
                             {"MSSQL_PWD", "sa-pw"},
                             {"MSSQL_Server", "sqlhost"},
                             {"MSSQL_UID", "sa"}},
                            kForeAft);
// The Access store, with the values of the other groups present but unused.
const Values kAccess =
    Merge({{"DBType", "Access"}, {"Access_Path", "/data/receiving.db"}, {"Path", "/data/asset.db"}},
          Merge(Without(kMySql, "DBType"), Without(kMsSql, "DBType")));

// AccessPath is left out and so must stay empty for a database server. The same holds for
// kAllMsSql.
const Fields kAllMySql = {.ForeAftDll = "recvlink.so",
                          .ForeAftImportFile = "/data/import.txt",
                          .ForeAftExportFile = "/data/export.txt",
                          .Driver = "MariaDB Unicode",
                          .Server = "127.0.0.3",
                          .DB = "palvo_db",
                          .UID = "palvo",
                          .PWD = "pw;x}y"};
const Fields kAllMsSql = {.ForeAftDll = "recvlink.so",
                          .ForeAftImportFile = "/data/import.txt",
                          .ForeAftExportFile = "/data/export.txt",
                          .Driver = "FreeTDS",
                          .Server = "sqlhost",
                          .DB = "Receiving",
                          .UID = "sa",
                          .PWD = "sa-pw"};

// The field is chosen by a pointer to member, and the caller's Fields are untouched because the
// parameter is a copy. Calls can be nested to change two fields, as the case of the missing import
// file does.
Fields Change(Fields fields, std::string Fields::*field, const std::string& value) {
  fields.*field = value;
  return fields;
}

// The database values read before a stop, the ForeAft fields never.
Fields MySqlUpTo(int count) {
  Fields fields;
  // The order in which the group is read: database, driver, password, server, and then the user,
  // which isn't in the list. `count` must be from 0 to 4. A missing password stops the read after
  // two values, so its case expects MySqlUpTo(2), with DB and Driver filled. MySqlUpTo(4) with UID
  // added is the whole group, as expected when ForeAftDll is missing.
  std::string Fields::*order[] = {&Fields::DB, &Fields::Driver, &Fields::PWD, &Fields::Server};
  for (int i = 0; i < count; ++i) fields.*order[i] = kAllMySql.*order[i];
  return fields;
}

Fields MsSqlUpTo(int count) {
  Fields fields;
  // The same reading order as for MySQL, with the same limit of 4 on `count`.
  std::string Fields::*order[] = {&Fields::DB, &Fields::Driver, &Fields::PWD, &Fields::Server};
  for (int i = 0; i < count; ++i) fields.*order[i] = kAllMsSql.*order[i];
  return fields;
}

const std::string kIncorrectDbType = "DBType in registry contains incorrect value";

// Ends where the error number follows. The cases append "2" when the file or its key is missing
// and "22" when the file isn't a registry export.
const std::string kOpenFailed =
    "Palvo: Could not open registry hive Software\\Tarnell, Inc.\\Palvo\\DataStore, error = ";

// How the settings file is laid out on disk.
enum class Layout {
  kUtf8,         // the values under the DataStore key, UTF-8
  kUtf16,        // the same as UTF-16LE with a byte-order mark
  kNoFile,       // no settings file at all
  kNoKey,        // the values under another key
  kNotInFormat,  // a file that is not a registry export
};

// The rows fill this struct by position, so new members belong at the end with a default, as
// `layout` has.
struct Case {
  const char* label;
  const SettingsVariant* variant;
  Values values;
  Fields expected;
  // Compared as a whole and in order: an empty list demands that no box is shown at all.
  std::vector<std::string> boxes;
  Layout layout = Layout::kUtf8;
};

// Widens each byte to a two-byte unit, low byte first, so "D" becomes 44 00 and n characters give
// 2 + 2n bytes. This is right for ASCII only, as a character of several UTF-8 bytes would come out
// as several units.
std::string Utf16LeWithMark(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

// The two variants differ in ways the cases rely on: receiving takes its Access path from
// Access_Path and values up to 255 bytes, while the asset variant takes it from Path and values up
// to 127 bytes.
const SettingsVariant* const kRecv = &kReceivingSettings;
const SettingsVariant* const kAsset = &kAssetSettings;

// Most groups of rows pair a missing value with an empty one, since they can end differently: a
// missing password stops the read, an empty one lets it go on, silently for MySQL and with a box
// for MSSQL. Length limits are tested on both sides: 255 characters are read and 256 count as not
// in the registry, and for the asset variant 127 and 128. A ForeAftDll that is missing or empty
// shows a box for receiving but stops the asset read silently.
const Case kCases[] = {
    // The key itself.
    {"no file", kRecv, kMySql, {}, {kOpenFailed + "2"}, Layout::kNoFile},
    {"no file, asset", kAsset, kMySql, {}, {kOpenFailed + "2"}, Layout::kNoFile},
    {"no DataStore key", kRecv, kMySql, {}, {kOpenFailed + "2"}, Layout::kNoKey},
    {"not a registry file", kRecv, kMySql, {}, {kOpenFailed + "22"}, Layout::kNotInFormat},
    {"UTF-16LE file", kRecv, kMySql, kAllMySql, {}, Layout::kUtf16},
    // DBType.
    {"DBType missing", kRecv, Without(kMySql, "DBType"), {}, {}},
    {"DBType empty", kRecv, With(kMySql, "DBType", ""), {}, {kIncorrectDbType}},
    {"DBType in wrong case", kRecv, With(kMySql, "DBType", "mysql"), {}, {kIncorrectDbType}},
    {"DBType unknown", kAsset, With(kMySql, "DBType", "Oracle"), {}, {kIncorrectDbType}},
    {"DBType with a blank", kRecv, With(kMySql, "DBType", "MySQL "), {}, {kIncorrectDbType}},
    // MySQL group.
    {"MySQL complete", kRecv, kMySql, kAllMySql, {}},
    {"MySQL_DB missing", kRecv, Without(kMySql, "MySQL_DB"), {}, {"MySQL_DB not in registry"}},
    {"MySQL_DB empty", kRecv, With(kMySql, "MySQL_DB", ""), {}, {"MySQL_DB is empty"}},
    {"MySQL_Driver missing",
     kRecv,
     Without(kMySql, "MySQL_Driver"),
     MySqlUpTo(1),
     {"MySQL_Driver not in registry"}},
    {"MySQL_Driver empty",
     kRecv,
     With(kMySql, "MySQL_Driver", ""),
     MySqlUpTo(1),
     {"MySQL_Driver is empty"}},
    {"MySQL_PWD missing",
     kRecv,
     Without(kMySql, "MySQL_PWD"),
     MySqlUpTo(2),
     {"MySQL_PWD not in registry"}},
    {"MySQL_PWD empty goes on silently",
     kRecv,
     With(kMySql, "MySQL_PWD", ""),
     Change(kAllMySql, &Fields::PWD, ""),
     {}},
    {"MySQL_Server missing",
     kRecv,
     Without(kMySql, "MySQL_Server"),
     MySqlUpTo(3),
     {"MySQL_Server not in registry"}},
    {"MySQL_Server empty",
     kRecv,
     With(kMySql, "MySQL_Server", ""),
     MySqlUpTo(3),
     {"MySQL_Server is empty"}},
    {"MySQL_UID missing",
     kRecv,
     Without(kMySql, "MySQL_UID"),
     MySqlUpTo(4),
     {"MySQL_UID not in registry"}},
    {"MySQL_UID empty", kRecv, With(kMySql, "MySQL_UID", ""), MySqlUpTo(4), {"MySQL_UID is empty"}},
    {"MySQL_Server of 300 characters",
     kRecv,
     With(kMySql, "MySQL_Server", std::string(300, 's')),
     MySqlUpTo(3),
     {"MySQL_Server not in registry"}},
    {"MySQL_Server of 255 characters",
     kRecv,
     With(kMySql, "MySQL_Server", std::string(255, 's')),
     Change(kAllMySql, &Fields::Server, std::string(255, 's')),
     {}},
    {"MySQL_Server of 256 characters",
     kRecv,
     With(kMySql, "MySQL_Server", std::string(256, 's')),
     MySqlUpTo(3),
     {"MySQL_Server not in registry"}},
    {"MySQL_Server of 127 characters, asset",
     kAsset,
     With(kMySql, "MySQL_Server", std::string(127, 's')),
     Change(kAllMySql, &Fields::Server, std::string(127, 's')),
     {}},
    {"MySQL_Server of 128 characters, asset",
     kAsset,
     With(kMySql, "MySQL_Server", std::string(128, 's')),
     MySqlUpTo(3),
     {"MySQL_Server not in registry"}},
    // MSSQL group.
    {"MSSQL complete", kRecv, kMsSql, kAllMsSql, {}},
    {"MSSQL_DB missing shows the code",
     kRecv,
     Without(kMsSql, "MSSQL_DB"),
     {},
     {"MSSQL_DB not in registry error = 2"}},
    {"MSSQL_DB too long shows the code",
     kRecv,
     With(kMsSql, "MSSQL_DB", std::string(256, 'd')),
     {},
     {"MSSQL_DB not in registry error = 34"}},
    {"MSSQL_DB empty", kRecv, With(kMsSql, "MSSQL_DB", ""), {}, {"MSSQL_DB is empty"}},
    {"MSSQL_Driver missing",
     kRecv,
     Without(kMsSql, "MSSQL_Driver"),
     MsSqlUpTo(1),
     {"MSSQL_Driver not in registry"}},
    {"MSSQL_Driver empty",
     kRecv,
     With(kMsSql, "MSSQL_Driver", ""),
     MsSqlUpTo(1),
     {"MSSQL_Driver is empty"}},
    {"MSSQL_PWD missing",
     kRecv,
     Without(kMsSql, "MSSQL_PWD"),
     MsSqlUpTo(2),
     {"MSSQL_PWD not in registry"}},
    {"MSSQL_PWD empty shows a box and goes on",
     kRecv,
     With(kMsSql, "MSSQL_PWD", ""),
     Change(kAllMsSql, &Fields::PWD, ""),
     {"MSSQL_PWD is empty"}},
    {"MSSQL_Server missing",
     kRecv,
     Without(kMsSql, "MSSQL_Server"),
     MsSqlUpTo(3),
     {"MSSQL_Server not in registry"}},
    {"MSSQL_Server empty",
     kRecv,
     With(kMsSql, "MSSQL_Server", ""),
     MsSqlUpTo(3),
     {"MSSQL_Server is empty"}},
    {"MSSQL_UID missing",
     kRecv,
     Without(kMsSql, "MSSQL_UID"),
     MsSqlUpTo(4),
     {"MSSQL_UID not in registry"}},
    {"MSSQL_UID empty", kRecv, With(kMsSql, "MSSQL_UID", ""), MsSqlUpTo(4), {"MSSQL_UID is empty"}},
    // Access, receiving reads Access_Path and the asset plug-in Path.
    {"Access complete",
     kRecv,
     kAccess,
     {.AccessPath = "/data/receiving.db",
      .ForeAftDll = "recvlink.so",
      .ForeAftImportFile = "/data/import.txt",
      .ForeAftExportFile = "/data/export.txt"},
     {}},
    {"Access_Path missing",
     kRecv,
     Without(kAccess, "Access_Path"),
     {},
     {"Access_Path not in registry"}},
    {"Access_Path empty goes on",
     kRecv,
     With(kAccess, "Access_Path", ""),
     {.ForeAftDll = "recvlink.so",
      .ForeAftImportFile = "/data/import.txt",
      .ForeAftExportFile = "/data/export.txt"},
     {"Access_Path is empty"}},
    {"Access complete, asset",
     kAsset,
     kAccess,
     {.AccessPath = "/data/asset.db",
      .ForeAftDll = "recvlink.so",
      .ForeAftImportFile = "/data/import.txt",
      .ForeAftExportFile = "/data/export.txt"},
     {}},
    {"Path missing, asset", kAsset, Without(kAccess, "Path"), {}, {"Path not in registry"}},
    {"Path empty goes on, asset",
     kAsset,
     With(kAccess, "Path", ""),
     {.ForeAftDll = "recvlink.so",
      .ForeAftImportFile = "/data/import.txt",
      .ForeAftExportFile = "/data/export.txt"},
     {"Path is empty"}},
    {"Path of 127 characters, asset",
     kAsset,
     With(kAccess, "Path", std::string(127, 'p')),
     {.AccessPath = std::string(127, 'p'),
      .ForeAftDll = "recvlink.so",
      .ForeAftImportFile = "/data/import.txt",
      .ForeAftExportFile = "/data/export.txt"},
     {}},
    {"Path of 128 characters, asset",
     kAsset,
     With(kAccess, "Path", std::string(128, 'p')),
     {},
     {"Path not in registry"}},
    // ForeAftDll.
    {"ForeAftDll missing",
     kRecv,
     Without(kMySql, "ForeAftDll"),
     Change(MySqlUpTo(4), &Fields::UID, "palvo"),
     {"ForeAftDll Support Disabled - no ForeAftDLL entry"}},
    {"ForeAftDll empty",
     kRecv,
     With(kMySql, "ForeAftDll", ""),
     Change(MySqlUpTo(4), &Fields::UID, "palvo"),
     {"ForeAftDll Support Disabled - no .dll named"}},
    {"ForeAftDll missing, asset stops silently",
     kAsset,
     Without(kAccess, "ForeAftDll"),
     {.AccessPath = "/data/asset.db"},
     {}},
    {"ForeAftDll empty, asset stops silently",
     kAsset,
     With(kAccess, "ForeAftDll", ""),
     {.AccessPath = "/data/asset.db"},
     {}},
    // ForeAftImportFile and ForeAftExportFile.
    {"ForeAftImportFile missing stops before the export file",
     kRecv,
     Without(kMySql, "ForeAftImportFile"),
     Change(Change(kAllMySql, &Fields::ForeAftImportFile, ""), &Fields::ForeAftExportFile, ""),
     {"ForeAftImportFile not in registry"}},
    {"ForeAftImportFile missing, asset",
     kAsset,
     Without(kAccess, "ForeAftImportFile"),
     {.AccessPath = "/data/asset.db", .ForeAftDll = "recvlink.so"},
     {"ForeAftImportFile not in registry"}},
    {"ForeAftImportFile empty goes on silently",
     kRecv,
     With(kMySql, "ForeAftImportFile", ""),
     Change(kAllMySql, &Fields::ForeAftImportFile, ""),
     {}},
    {"ForeAftExportFile missing",
     kRecv,
     Without(kMySql, "ForeAftExportFile"),
     Change(kAllMySql, &Fields::ForeAftExportFile, ""),
     {"ForeAftExportFile not in registry"}},
    {"ForeAftExportFile empty",
     kRecv,
     With(kMySql, "ForeAftExportFile", ""),
     Change(kAllMySql, &Fields::ForeAftExportFile, ""),
     {"ForeAftExportFile Registry entry is empty"}},
    {"ForeAftExportFile empty, asset",
     kAsset,
     With(kAccess, "ForeAftExportFile", ""),
     {.AccessPath = "/data/asset.db",
      .ForeAftDll = "recvlink.so",
      .ForeAftImportFile = "/data/import.txt"},
     {"ForeAftExportFile Registry entry is empty"}},
};

// Test names from the labels of a table of cases.
template <class Row>
std::string LabelName(const ::testing::TestParamInfo<Row>& info) {
  // GoogleTest takes only letters, digits and underscores in these names and wants them unique
  // within a suite. "no file, asset" becomes "no_file__asset", so two labels that differ only in
  // punctuation of the same length would collide.
  std::string name = info.param.label;
  for (char& ch : name) {
    // The cast is needed because isalnum is undefined for a negative char other than EOF.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

// Makes GoogleTest show the label as the parameter instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

class DataStoreConfigCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(DataStoreConfigCaseTest, ReadsFieldsAndShowsBoxesInOrder) {
  const Case& c = GetParam();
  // Writes the values as a plain UTF-8 file and makes it the current settings file. The switch
  // below then alters that file in place, so the config still looks for it under the same path.
  SettingsFile settings(c.values);
  switch (c.layout) {
    case Layout::kUtf8:
      break;
    case Layout::kUtf16:
      testing::WriteFile(settings.path(), Utf16LeWithMark(SettingsText(c.values)));
      break;
    case Layout::kNoFile:
      // Only the file goes: the path stays the one looked up, so the system's own settings file
      // doesn't step in.
      unlink(settings.path().c_str());
      break;
    case Layout::kNoKey: {
      std::string text = SettingsText(c.values);
      // 11 is the length of "\DataStore]": a backslash, nine letters and a bracket. The values
      // stay in the file but under a key with one letter more, which must not be taken for the
      // right one. If the text weren't found, replace would throw rather than leave the case
      // untested.
      text.replace(text.find("\\DataStore]"), 11, "\\DataStores]");
      testing::WriteFile(settings.path(), text);
      break;
    }
    case Layout::kNotInFormat:
      // The line looks like a setting but the header of a registry export is missing, so the whole
      // file is refused.
      testing::WriteFile(settings.path(), "DBType=MySQL\n");
      break;
  }
  // Must exist before the config, whose constructor already shows the boxes and notes.
  CaptureSink sink;
  DataStoreConfig config(*c.variant);
  EXPECT_EQ(FieldsOf(config), c.expected);
  EXPECT_EQ(sink.Boxes(), c.boxes);
  // The read is complete when it got past ForeAftDll and found the import
  // file value; then the export file value has been read too.
  const bool readable = !c.expected.ForeAftDll.empty() && c.values.contains("ForeAftImportFile") &&
                        c.layout != Layout::kNoFile;
  // A missing export file still counts as readable: its case expects ForeAftDll to be filled and
  // has ForeAftImportFile, so both conditions hold. A missing import file has ForeAftDll filled
  // too but fails the second one.
  EXPECT_EQ(config.Readable(), readable);
  EXPECT_EQ(config.Problem().empty(), readable);
  // Every note names the settings file; a read that stopped says why.
  for (const std::string& note : sink.Notes()) {
    EXPECT_NE(note.find(settings.path()), std::string::npos) << note;
  }
  // The reverse isn't demanded, because a read that goes through may leave notes as well, for
  // instance about an empty password.
  if (!readable) {
    EXPECT_FALSE(sink.Notes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, DataStoreConfigCaseTest, ::testing::ValuesIn(kCases),
                         LabelName<Case>);

// Each config reads the file again, so a server changed between two reads is seen by the second
// one. Comparing the whole text before and after the first read shows that reading leaves the file
// alone.
TEST(DataStoreConfigTest, ReadsTheFileAfreshAndNeverWritesIt) {
  SettingsFile settings(kMySql);
  CaptureSink sink;
  const std::string before = testing::ReadFile(settings.path());
  EXPECT_EQ(DataStoreConfig(kReceivingSettings).Server, "127.0.0.3");
  EXPECT_EQ(testing::ReadFile(settings.path()), before);
  settings.Write(With(kMySql, "MySQL_Server", "db.example"));
  EXPECT_EQ(DataStoreConfig(kReceivingSettings).Server, "db.example");
  EXPECT_TRUE(sink.boxes.empty());
}

TEST(DataStoreConfigTest, UsesPalvoRegistryElseTheSystemFile) {
  {
    // In a block of its own, so that this settings file is gone before the environment is saved
    // and changed below.
    SettingsFile settings(kMySql);
    EXPECT_EQ(SettingsFilePath(), settings.path());
  }
  const char* saved = getenv("PALVO_REGISTRY");
  // Copied before unsetenv, since the text getenv points to may not outlive a change to the
  // environment. Afterwards `saved` only tells whether the variable was set.
  std::string previous = saved != nullptr ? saved : "";
  unsetenv("PALVO_REGISTRY");
  // An EXPECT and not an ASSERT: a failure here must not skip the line that puts the variable back
  // for the tests that follow.
  EXPECT_EQ(SettingsFilePath(), "/etc/palvo/registry.reg");
  if (saved != nullptr) setenv("PALVO_REGISTRY", previous.c_str(), 1);
}

// The notes beside the boxes: the settings file, the value and what to do.
struct NoteCase {
  const char* label;
  const SettingsVariant* variant;
  Values values;
  // Kept apart from the notes because the two don't always come together: an empty MySQL password
  // gives a note and no box.
  std::vector<std::string> boxes;
  std::vector<std::string> notes;  // "FILE" stands for the settings file
  Layout layout = Layout::kUtf8;
};

// Starts with "; " because it is appended to a finished sentence. It ends the notes on missing and
// overlong values, while an empty one gets other advice, as the entry is already there.
const std::string kAddIt =
    "; add it under [HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]";

// Each row lists the full set of notes, so a case also fails on a note too many. "complete"
// expects silence. A read that stopped silently for the user, as with a missing DBType, still has
// to leave a note with the reason.
const NoteCase kNoteCases[] = {
    {"complete", kRecv, kMySql, {}, {}},
    {"no file",
     kRecv,
     kMySql,
     {kOpenFailed + "2"},
     {"no settings file at FILE; create it (see the README, Settings) or point PALVO_REGISTRY at "
      "it"},
     Layout::kNoFile},
    {"no DataStore key",
     kRecv,
     kMySql,
     {kOpenFailed + "2"},
     {"settings file FILE has no section [HKEY_LOCAL_MACHINE\\Software\\Tarnell, "
      "Inc.\\Palvo\\DataStore]; add it"},
     Layout::kNoKey},
    {"not a registry file",
     kRecv,
     kMySql,
     {kOpenFailed + "22"},
     {"settings file FILE is not a registry export: its first line must be \"Windows Registry "
      "Editor Version 5.00\" or \"REGEDIT4\" and its text UTF-8 or UTF-16LE"},
     Layout::kNotInFormat},
    {"DBType missing",
     kRecv,
     Without(kMySql, "DBType"),
     {},
     {"settings file FILE: DBType is missing (or not a string value)" + kAddIt}},
    {"DBType in wrong case",
     kRecv,
     With(kMySql, "DBType", "mysql"),
     {kIncorrectDbType},
     {"settings file FILE: DBType is \"mysql\"; it must be exactly Access, MySQL or MSSQL "
      "(letter case counts)"}},
    {"a group value missing",
     kRecv,
     Without(kMySql, "MySQL_Driver"),
     {"MySQL_Driver not in registry"},
     {"settings file FILE: MySQL_Driver is missing (or not a string value)" + kAddIt}},
    {"a group value empty",
     kRecv,
     With(kMySql, "MySQL_UID", ""),
     {"MySQL_UID is empty"},
     {"settings file FILE: MySQL_UID is empty; give it a value"}},
    {"a value too long",
     kRecv,
     With(kMySql, "MySQL_Server", std::string(256, 's')),
     {"MySQL_Server not in registry"},
     {"settings file FILE: MySQL_Server is longer than 255 bytes and cannot be read" + kAddIt}},
    {"empty MySQL password",
     kRecv,
     With(kMySql, "MySQL_PWD", ""),
     {},
     {"Warning: MySQL_PWD is empty (settings file FILE)"}},
    // An SQLite store has no password: nothing to warn of.
    {"empty MySQL password of an SQLite store",
     kRecv,
     With(With(kMySql, "MySQL_Driver", "SQLite3"), "MySQL_PWD", ""),
     {},
     {}},
    {"empty SQL Server password",
     kRecv,
     With(kMsSql, "MSSQL_PWD", ""),
     {"MSSQL_PWD is empty"},
     {"settings file FILE: MSSQL_PWD is empty"}},
    {"ForeAftDll missing, asset",
     kAsset,
     Without(kAccess, "ForeAftDll"),
     {},
     {"settings file FILE: ForeAftDll is missing (or not a string value)" + kAddIt}},
    {"empty import file",
     kRecv,
     With(kMySql, "ForeAftImportFile", ""),
     {},
     {"ForeAftImportFile Registry entry is empty (settings file FILE)"}},
    {"export file missing",
     kRecv,
     Without(kMySql, "ForeAftExportFile"),
     {"ForeAftExportFile not in registry"},
     {"settings file FILE: ForeAftExportFile is missing (or not a string value)" + kAddIt}},
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.label; }

class SettingsNoteTest : public ::testing::TestWithParam<NoteCase> {};

// Lays out the file, reads it once and compares boxes and notes as two separate lists.
// NoteFollowsItsBox covers how they interleave.
TEST_P(SettingsNoteTest, NamesTheFileAndTheValue) {
  const NoteCase& c = GetParam();
  SettingsFile settings(c.values);
  if (c.layout == Layout::kNoFile) unlink(settings.path().c_str());
  if (c.layout == Layout::kNoKey) {
    std::string text = SettingsText(c.values);
    // Renames the key as in the layout switch of the first suite, so that the file is well formed
    // but has no DataStore section.
    text.replace(text.find("\\DataStore]"), 11, "\\DataStores]");
    testing::WriteFile(settings.path(), text);
  }
  if (c.layout == Layout::kNotInFormat) testing::WriteFile(settings.path(), "DBType=MySQL\n");
  CaptureSink sink;
  DataStoreConfig config(*c.variant);
  std::vector<std::string> notes;
  // Taken by value, as the case is const and the path of the settings file is known only now. The
  // search is case-sensitive and replaces the first "FILE" only, so names such as
  // ForeAftImportFile aren't hit. Every expected note must contain the word, or replace throws.
  for (std::string note : c.notes) {
    note.replace(note.find("FILE"), 4, settings.path());
    notes.push_back(note);
  }
  EXPECT_EQ(sink.Boxes(), c.boxes);
  EXPECT_EQ(sink.Notes(), notes);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsNoteTest, ::testing::ValuesIn(kNoteCases),
                         LabelName<NoteCase>);

// Notes come right after the box they explain.
TEST(DataStoreConfigTest, NoteFollowsItsBox) {
  SettingsFile settings(With(kMySql, "DBType", "Oracle"));
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  // Stops the test on any other count, since the next lines index into the list. `lines` holds
  // boxes and notes in the order they came, the notes with "note: " in front.
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0], kIncorrectDbType);
  EXPECT_TRUE(sink.lines[1].starts_with("note: settings file ")) << sink.lines[1];
  // The refused value is kept as it was read, so a caller can still name it.
  EXPECT_EQ(config.DbType(), "Oracle");
}

// A watch sees the first unreadable read of the call and nothing outside it.
TEST(DataStoreConfigTest, WatchRemembersTheFirstUnreadableRead) {
  SettingsFile settings(kMySql);
  CaptureSink sink;
  // Opened before the inner watch and asked after it has ended: the unreadable reads inside belong
  // to the inner one, and this one must still say that all was readable.
  SettingsReadWatch outer;
  {
    SettingsReadWatch watch;
    DataStoreConfig good(kReceivingSettings);
    EXPECT_TRUE(watch.AllReadable());
    // Two different values are removed in turn, so the text of Problem() tells which read was
    // remembered. It must be MySQL_UID of the first failed read, not MySQL_DB of the later one.
    settings.Write(Without(kMySql, "MySQL_UID"));
    DataStoreConfig first(kReceivingSettings);
    settings.Write(Without(kMySql, "MySQL_DB"));
    DataStoreConfig second(kReceivingSettings);
    EXPECT_FALSE(watch.AllReadable());
    EXPECT_EQ(watch.Problem(), "MySQL_UID is missing (or not a string value)");
  }
  EXPECT_TRUE(outer.AllReadable());
}

// ForeAftFileEncoding is optional: missing or empty is UTF-8 without a word;
// a value too long to read fails the read rather than passing for UTF-8.
struct EncodingCase {
  const char* label;
  const SettingsVariant* variant;
  Values values;
  std::string field;     // ForeAftFileEncoding as read
  bool readable;         // Readable()
  // Has a second use when `readable` is false: the same text is then also the middle part of the
  // note left by the read.
  std::string box;       // of OpenFileEncoding; empty when it opens
  std::string encoding;  // Name() after OpenFileEncoding
};

// One byte over the limit of 255 for receiving, and below it one over the 127 of the asset
// variant.
const std::string kTooLongForReceiving(256, 'e');
const std::string kTooLongForAsset(128, 'e');

// A name that no character set has is read without complaint and fails only when it is opened. An
// overlong value already makes the read itself unreadable, and then fails the opening too. In both
// cases the encoding object still says UTF-8 afterwards.
const EncodingCase kEncodingCases[] = {
    {"missing", kRecv, kMySql, "", true, "", "UTF-8"},
    {"empty", kRecv, With(kMySql, "ForeAftFileEncoding", ""), "", true, "", "UTF-8"},
    {"windows-1252", kRecv, With(kMySql, "ForeAftFileEncoding", "windows-1252"), "windows-1252",
     true, "", "windows-1252"},
    {"windows-1252, asset", kAsset, With(kAccess, "ForeAftFileEncoding", "windows-1252"),
     "windows-1252", true, "", "windows-1252"},
    {"unknown name", kRecv, With(kMySql, "ForeAftFileEncoding", "windows1252x"), "windows1252x",
     true,
     "ForeAftFileEncoding \"windows1252x\" names no character set known here (for example UTF-8, "
     "windows-1252, ISO-8859-1 or CP850; iconv -l lists them all)",
     "UTF-8"},
    {"too long", kRecv, With(kMySql, "ForeAftFileEncoding", kTooLongForReceiving), "", false,
     "ForeAftFileEncoding is longer than 255 bytes and cannot be read", "UTF-8"},
    {"too long, asset", kAsset, With(kAccess, "ForeAftFileEncoding", kTooLongForAsset), "", false,
     "ForeAftFileEncoding is longer than 127 bytes and cannot be read", "UTF-8"},
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.label; }

class FileEncodingSettingTest : public ::testing::TestWithParam<EncodingCase> {};

// Goes in two stages: building the config reads the value and may leave a note, and
// OpenFileEncoding then shows the box. The sink records both, so the first stage is compared
// before the second starts.
TEST_P(FileEncodingSettingTest, ReadsTheValueAndOpensItsCharacterSet) {
  const EncodingCase& c = GetParam();
  SettingsFile settings(c.values);
  CaptureSink sink;
  DataStoreConfig config(*c.variant);
  EXPECT_EQ(config.ForeAftFileEncoding, c.field);
  EXPECT_EQ(config.Readable(), c.readable);
  // Holds even for the overlong value: reading it leaves only a note, and the box waits until the
  // encoding is opened.
  EXPECT_TRUE(sink.Boxes().empty());
  if (c.readable) {
    EXPECT_TRUE(sink.Notes().empty());
  } else {
    ASSERT_EQ(sink.Notes().size(), 1u);
    EXPECT_EQ(sink.Notes()[0], "settings file " + settings.path() + ": " + c.box +
                                   "; name a character set such as windows-1252");
  }
  // The other values are read as without the setting.
  EXPECT_EQ(config.ForeAftExportFile, "/data/export.txt");

  FileEncoding encoding;
  // Opening succeeds exactly in the cases that expect no box.
  EXPECT_EQ(config.OpenFileEncoding(encoding), c.box.empty());
  EXPECT_EQ(encoding.Name(), c.encoding);
  const std::vector<std::string> boxes =
      c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box};
  // No box was there before the opening, so this list is its work alone.
  EXPECT_EQ(sink.Boxes(), boxes);
}

INSTANTIATE_TEST_SUITE_P(Settings, FileEncodingSettingTest, ::testing::ValuesIn(kEncodingCases),
                         LabelName<EncodingCase>);

// A settings file that holds a password must be readable by its owner only.
struct PermissionCase {
  const char* label;
  mode_t mode;
  Values values;
  // True when the mode lets group or others read and the file holds a password that isn't empty,
  // whichever database group it belongs to and whichever store is in use.
  bool warns;
  // The boxes of a single read, without the warning. The test expects them twice, as it reads
  // twice.
  std::vector<std::string> later_boxes;
};

// 0640 and 0604 each open the file to one class of users, so both read bits are tested alone. The
// Access row warns because kAccess carries the passwords of both server groups, though that store
// uses neither.
const PermissionCase kPermissionCases[] = {
    {"owner only", 0600, kMySql, false, {}},
    {"readable by all", 0644, kMySql, true, {}},
    {"readable by group", 0640, kMySql, true, {}},
    {"readable by others", 0604, kMySql, true, {}},
    {"readable by all, empty password", 0644, With(kMySql, "MySQL_PWD", ""), false, {}},
    {"readable by all, no password",
     0644,
     Without(kMySql, "MySQL_PWD"),
     false,
     {"MySQL_PWD not in registry"}},
    {"readable by all, password of the other group",
     0644,
     Merge(Without(kMySql, "MySQL_PWD"), {{"MSSQL_PWD", "sa-pw"}}),
     true,
     {"MySQL_PWD not in registry"}},
    {"readable by all, Access store", 0644, kAccess, true, {}},
    {"readable by all, warning comes before the other boxes",
     0644,
     Without(kMySql, "MySQL_DB"),
     true,
     {"MySQL_DB not in registry"}},
};

void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.label; }

class PasswordPermissionTest : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(PasswordPermissionTest, WarnsWithoutShowingThePassword) {
  const PermissionCase& c = GetParam();
  SettingsFile settings(c.values);
  // Set after the file is written and before the first read. The test stops if it fails, as the
  // case would otherwise run with some other mode.
  ASSERT_EQ(chmod(settings.path().c_str(), c.mode), 0);
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  // Shown once per call: a second read within the same sink scope is silent.
  DataStoreConfig again(kReceivingSettings);
  std::vector<std::string> expected;
  if (c.warns) {
    expected.push_back("Warning: settings file " + settings.path() +
                       " holds a database password and can be read by group or others; make it "
                       "readable by its owner only (chmod 600)");
  }
  // Added twice on purpose, since each of the two reads shows its own boxes while the warning
  // comes once, ahead of them all. With MySQL_DB missing and mode 0644 the list is the warning and
  // then "MySQL_DB not in registry" two times.
  expected.insert(expected.end(), c.later_boxes.begin(), c.later_boxes.end());
  expected.insert(expected.end(), c.later_boxes.begin(), c.later_boxes.end());
  EXPECT_EQ(sink.Boxes(), expected);
  // Looks for the passwords of both groups in every box, as the warning is raised by either of
  // them.
  for (const std::string& box : sink.boxes) {
    EXPECT_EQ(box.find("pw;x}y"), std::string::npos) << box;
    EXPECT_EQ(box.find("sa-pw"), std::string::npos) << box;
  }
  // The warning changes nothing about what is read.
  if (c.later_boxes.empty() && c.values.at("DBType") == "MySQL") {
    // Only reached for rows whose read goes through on MySQL. With the Access store UID stays
    // empty, and a read that stopped early hasn't come to the export file.
    EXPECT_EQ(config.UID, "palvo");
    EXPECT_EQ(config.ForeAftExportFile, "/data/export.txt");
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, PasswordPermissionTest, ::testing::ValuesIn(kPermissionCases),
                         LabelName<PermissionCase>);

}  // namespace
}  // namespace palvo
