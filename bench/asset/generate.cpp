// Test data for the asset benchmark: an import file as a business system
// would export it, and the scans the hand-helds would bring back.
//
//   asset_bench_generate import N [changed]   import file on standard output
//   asset_bench_generate scans N              SQL for detail001 on standard output
//
// Asset i is the same in every output, so scans name assets of the import
// file. "changed" gives the same file with every tenth serial number and
// every twentieth location description changed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr const char* kKinds[] = {"Laptop",  "Monitor", "Desk",    "Chair",     "Printer",
                                  "Scanner", "Phone",   "Cabinet", "Tablet",    "Projector",
                                  "Router",  "Server",  "Shelf",   "Whiteboard"};
constexpr const char* kMakers[] = {"Dell",  "HP",    "Lenovo",        "Steelcase", "Brother",
                                   "Cisco", "Apple", "Herman Miller", "Epson",     "Samsung"};
constexpr const char* kRooms[] = {"Office",    "Store",    "Lab",         "Meeting Room",
                                  "Reception", "Workshop", "Server Room", "Archive"};
constexpr const char* kDepartments[] = {"Finance",         "Sales",     "Engineering", "Facilities",
                                        "Human Resources", "Logistics", "IT Services", "Marketing"};

template <std::size_t N>
const char* Pick(const char* const (&list)[N], unsigned value) {
  return list[value % N];
}

// The generator's next number; mt19937 yields 32 bits in a wider type.
unsigned Draw(std::mt19937& random) { return static_cast<unsigned>(random()); }

struct Asset {
  std::string number;
  int department;
  std::string department_text;
  std::string description;
  int location;
  std::string location_text;
  std::string model;
  std::string serial;
};

int LocationCount(int assets) { return std::clamp(assets / 40, 10, 9999); }
int DepartmentCount(int assets) { return std::clamp(assets / 100, 5, 99999); }

// Assets are listed by location, as an inventory by room would be.
Asset AssetAt(int i, int assets, bool changed) {
  std::mt19937 random(static_cast<unsigned>(i) * 2654435761u + 17u);
  Asset asset;
  char text[64];
  std::snprintf(text, sizeof text, "A%08d", i + 1);
  asset.number = text;
  asset.location = 1 + static_cast<int>(static_cast<long long>(i) * LocationCount(assets) / assets);
  asset.department = 1 + static_cast<int>(random() % DepartmentCount(assets));
  asset.department_text =
      std::string(Pick(kDepartments, asset.department)) + " " + std::to_string(asset.department);
  asset.location_text = std::string(Pick(kRooms, asset.location)) + " " +
                        std::to_string(asset.location / 10 + 1) + "." +
                        std::to_string(asset.location % 10);
  if (changed && asset.location % 20 == 0) asset.location_text += " (moved)";
  asset.description = std::string(Pick(kMakers, Draw(random))) + " " + Pick(kKinds, Draw(random)) +
                      " for " + Pick(kDepartments, Draw(random));
  std::snprintf(text, sizeof text, "%c%c-%04u", 'A' + static_cast<char>(random() % 26u),
                'A' + static_cast<char>(random() % 26u), static_cast<unsigned>(random() % 10000));
  asset.model = text;
  std::snprintf(text, sizeof text, "SN%010u", static_cast<unsigned>(random() % 1000000000u));
  asset.serial = text;
  if (changed && i % 10 == 0) asset.serial += "-R";
  return asset;
}

std::string Field(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.append(width - field.size(), ' ');
  return field;
}

std::string Number(int value, std::size_t width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", static_cast<int>(width), value);
  return text;
}

void WriteImport(int assets, bool changed) {
  for (int i = 0; i < assets; ++i) {
    Asset a = AssetAt(i, assets, changed);
    std::string line = Field(a.number, 12) + Number(a.department, 5) +
                       Field(a.department_text, 30) + Field(a.description, 60) +
                       Number(a.location, 4) + Field(a.location_text, 30) + Field(a.model, 30) +
                       Field(a.serial, 25) + "\r\n";
    std::fputs(line.c_str(), stdout);
  }
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

void Scan(const Asset& a, int custodian, int second_of_day) {
  char when[32];
  std::snprintf(when, sizeof when, "2024-06-30 %02d:%02d:%02d", second_of_day / 3600 % 24,
                second_of_day / 60 % 60, second_of_day % 60);
  std::printf(
      "insert into detail001 (AssetID, DeptID, Descr, LocationID, ModelNo, SerialNo, "
      "CustodianID, EntryDateTime) values (%s, %d, %s, %d, %s, %s, %d, '%s');\n",
      Quoted(a.number).c_str(), a.department, Quoted(a.description).c_str(), a.location,
      Quoted(a.model).c_str(), Quoted(a.serial).c_str(), custodian, when);
}

// About a third of the assets are scanned; one in a hundred of those twice,
// and one scan in a hundred names an asset missing from the list.
void WriteScans(int assets) {
  std::puts("begin;");
  int second = 8 * 3600;
  for (int i = 0; i < assets; i += 3) {
    Asset a = AssetAt(i, assets, false);
    Scan(a, 1 + i % 50, second++);
    if (i % 300 == 0) Scan(a, 1 + i % 50, second++);
    if (i % 300 == 150) {
      a.number = "X" + a.number.substr(1);
      Scan(a, 1 + i % 50, second++);
    }
  }
  std::puts(
      "with recursive n(id) as (select 1 union all select id + 1 from n where id < 50) "
      "insert into config (ConfigID, ElementID, ElementText) "
      "select 259, id, 'Custodian ' || id from n;");
  std::puts("commit;");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: asset_bench_generate import N [changed] | scans N\n", stderr);
    return 2;
  }
  std::string_view what = argv[1];
  int assets = std::atoi(argv[2]);
  if (assets <= 0) return 2;
  if (what == "import") {
    WriteImport(assets, argc > 3 && std::string_view(argv[3]) == "changed");
  } else if (what == "scans") {
    WriteScans(assets);
  } else {
    return 2;
  }
  return 0;
}
