// The whole Fore of the built plug-in, loaded as the conduit loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;

// A business system's file: all five kinds mixed, Windows line ends, texts
// with quotes and commas, and records that name unknown rows.
const char kImportFile[] =
    "VND|V001|North Supply Co.\r\n"
    "PRD|A100|Widget, steel||EA|1|Widget steel 10mm|HW|Handle with care|2|1\r\n"
    "UPC|A100|0012345678905|1|EA\r\n"
    "CUS|C001|Corner Shop\r\n"
    "XRF|C001|A100|CS-A100|EA\r\n"
    "VND|V002|O'Neill & Sons\r\n"
    "PRD|A100|Widget, steel, case of 12||CS|12|Widget case|HW||24|1\r\n"
    "UPC|A100|0012345678912|1|CS\r\n"
    "PRD|B200|Gadget \"deluxe\"||EA|1||EL|Fragile|1|1\r\n"
    "XRF|C002|B200|MM-B200|EA\r\n"
    "CUS|C002|Main Street Market\r\n"
    "UPC|Z999|0099999999999|1|EA\r\n"
    "XRF|C003|A100|X|EA\r\n"
    "\r\n"
    "END|15 lines\r\n";

const char* const kTables[] = {"vendor", "item", "vendoritem", "customer", "customeritem"};

class ForePluginTest : public EngineImportTest {
 protected:
  ForePluginTest() {
    if (const char* previous = getenv("PALVO_REPORT")) previous_report_ = previous;
    setenv("PALVO_REPORT", report_path_.c_str(), 1);
    library_ = dlopen(PALVO_BUILD_DIR "/recvlink.so", RTLD_NOW | RTLD_LOCAL);
    if (library_ != nullptr) {
      fore_ = reinterpret_cast<std::int16_t (*)()>(dlsym(library_, "Fore"));
    }
  }
  ~ForePluginTest() override {
    if (library_ != nullptr) dlclose(library_);
    if (previous_report_.empty()) {
      unsetenv("PALVO_REPORT");
    } else {
      setenv("PALVO_REPORT", previous_report_.c_str(), 1);
    }
  }
  void SetUp() override {
    ASSERT_NE(library_, nullptr) << dlerror();
    ASSERT_NE(fore_, nullptr) << dlerror();
  }

  // The texts of the report lines, without their date, time and module:
  // the boxes, or the notes without their "note: ".
  Strings ReportLines(bool notes) {
    Strings texts;
    std::istringstream lines(ReadFile(report_path_));
    for (std::string line; std::getline(lines, line);) {
      const std::string module = " recvlink[" + std::to_string(getpid()) + "] ";
      const std::size_t at = line.find(module);
      std::string text = at == std::string::npos ? "?" + line : line.substr(at + module.size());
      const bool note = text.rfind("note: ", 0) == 0;
      if (note == notes) texts.push_back(note ? text.substr(6) : text);
    }
    return texts;
  }
  Strings Reports() { return ReportLines(false); }
  Strings Notes() { return ReportLines(true); }

  // The notes reach the report file beside the boxes: the records refused,
  // the line of no kind once, and a summary of each pass.
  void ExpectNotesOfTheMixedFile(const Strings& notes) {
    const std::string& p = import_path_;
    for (const std::string& expected :
         {p + " line 12: refused: the UPC 0099999999999 names item Z999/EA, which is not in the "
              "store",
          p + " line 13: refused: the customer item X names customer C003, which is not in the "
              "store",
          p + " line 15: skipped: \"END\" is not the tag of a record (VND, PRD, UPC, CUS, XRF)"}) {
      EXPECT_EQ(std::count(notes.begin(), notes.end(), expected), 1) << expected;
    }
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [&](const std::string& note) {
                              return note.find(" import of " + p + ": lines read ") !=
                                     std::string::npos;
                            }),
              5);
  }

  Rows Snapshot() {
    Rows all;
    for (const char* table : kTables) {
      for (auto& row : Query(std::string("select * from ") + table + " order by UniqueID")) {
        row.insert(row.begin(), table);
        all.push_back(std::move(row));
      }
    }
    return all;
  }

  std::string report_path_ = dir_.File("report.txt");
  std::string previous_report_;
  void* library_ = nullptr;
  std::int16_t (*fore_)() = nullptr;
};

TEST_P(ForePluginTest, ImportsAMixedFileAndASecondImportChangesNothing) {
  store_.Exec(
      "insert into config (UniqueID, ConfigID, ElementText) values (1, 259, 'HW'), (2, 259, "
      "'EL')");
  store_.Exec("insert into vendor (UniqueID, ID, Descr) values (50, 'V002', 'O''Neill')");
  AddChangeRows("hhmodvendor", 50);
  WriteFile(import_path_, kImportFile);

  ASSERT_EQ(fore_(), 0);

  EXPECT_EQ(Reports(), Strings{});
  ExpectNotesOfTheMixedFile(Notes());
  EXPECT_FALSE(FileExists(import_path_));
  EXPECT_EQ(Query("select ID, Descr from vendor order by ID"),
            (Rows{{"V001", "North Supply Co."}, {"V002", "O'Neill & Sons"}}));
  EXPECT_EQ(Flags("hhmodvendor", 50), (Strings{"1", "1", "1"}));
  EXPECT_EQ(Query("select ID, Descr, UM, UMMult, ClassID, Message, Weight from item order by ID"),
            (Rows{{"A100/CS", "Widget, steel, case of 12", "CS", "12", "1", " ", "24"},
                  {"A100/EA", "Widget, steel", "EA", "1", "1", "Handle with care", "2"},
                  {"B200/EA", "Gadget \"deluxe\"", "EA", "1", "2", "Fragile", "1"}}));
  EXPECT_EQ(Query("select v.ID, i.ID from vendoritem v join item i on i.UniqueID = v.ItemID "
                  "order by v.ID"),
            (Rows{{"0012345678905", "A100/EA"}, {"0012345678912", "A100/CS"}}));
  EXPECT_EQ(Query("select ID, Descr from customer order by ID"),
            (Rows{{"C001", "Corner Shop"}, {"C002", "Main Street Market"}}));
  EXPECT_EQ(Query("select c.ID, x.ID, i.ID from customeritem x join customer c on c.UniqueID = "
                  "x.CustomerID join item i on i.UniqueID = x.ItemID order by x.ID"),
            (Rows{{"C001", "CS-A100", "A100/EA"}, {"C002", "MM-B200", "B200/EA"}}));

  // The hand-helds take every row now; none is waiting to be sent.
  for (const char* table : kTables) {
    for (const auto& row : Query(std::string("select UniqueID from ") + table)) {
      const int unique_id = std::stoi(row[0]);
      if (std::string(table) != "vendor" || unique_id != 50) {
        AddChangeRows(std::string("hhmod") + table, unique_id);
      }
    }
    store_.Exec(std::string("update hhmod") + table + " set ModiAttrib = 0");
  }
  const Rows before = Snapshot();
  WriteFile(import_path_, kImportFile);

  ASSERT_EQ(fore_(), 0);

  EXPECT_EQ(Reports(), Strings{});
  EXPECT_FALSE(FileExists(import_path_));
  EXPECT_EQ(Snapshot(), before);
  for (const char* table : kTables) {
    EXPECT_EQ(Value(std::string("select count(*) from hhmod") + table + " where ModiAttrib <> 0"),
              "0")
        << table;
  }
}

TEST_P(ForePluginTest, AFailedPassReportsAndReturnsItsStatus) {
  std::filesystem::create_directory(import_path_);

  EXPECT_EQ(fore_(), -12);

  EXPECT_EQ(Reports(),
            (Strings{"Could not read import file " + import_path_ + ": Is a directory (errno 21)",
                     "Caught Error from import->Process(eTabVendor)"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ForePluginTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
