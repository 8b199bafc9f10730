// Writes a realistic receiving import file: the five record kinds mixed in
// the proportions of a business system's daily file (per 20 records: 1
// vendor, 7 items, 6 vendor items, 1 customer, 5 customer items), fields at
// their full widths, codes with quotes and blanks, a few records naming
// unknown items or customers, and Windows line ends. With "changed", every
// tenth record differs from the plain file in one compared field (a name,
// a description, a status or a customer's code), so the same file read
// after the plain one changes a tenth of the rows.
//
//   import_bench_generate RECORDS [changed] > import.txt
//   import_bench_generate --classes    the item classes to put in config
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kClasses[] = {"HARDWARE01", "ELECTRIC02", "PLUMBING03", "GARDEN0004",
                                    "TOOLS00005", "PAINT00006", "LUMBER0007", "FASTENER08"};
constexpr const char* kShortUnits[] = {"EA", "CS", "BX", "PK", "DZ"};
constexpr const char* kLongUnits[] = {"CASE6", "BOX12", "PALLT"};

class Random {
 public:
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_);
  }
  std::size_t Below(std::size_t n) { return Next() % n; }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Text of exactly `width` characters: `head` padded with filler words.
std::string Exactly(std::string head, std::size_t width) {
  static const char kFiller[] = " steel zinc plated bright finish heavy duty grade A";
  for (std::size_t i = 0; head.size() < width; ++i)
    head.push_back(kFiller[i % (sizeof kFiller - 1)]);
  head.resize(width);
  return head;
}

// A code of `width` characters; now and then with a quote or an inner blank.
std::string Code(const char* prefix, std::size_t number, std::size_t width) {
  std::string digits = std::to_string(number);
  std::string head = prefix;
  if (number % 7 == 3) head += "'";
  if (number % 5 == 1) head += " ";
  return head + std::string(width - head.size() - digits.size(), '0') + digits;
}

struct Item {
  std::string number;
  std::string unit;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--classes") {
    for (const char* name : kClasses) std::printf("%s\n", name);
    return 0;
  }
  const bool changed = argc == 3 && std::string(argv[2]) == "changed";
  if (argc != 2 && !changed) {
    std::fprintf(stderr, "usage: %s RECORDS [changed] | --classes\n", argv[0]);
    return 2;
  }
  const std::size_t records = std::strtoul(argv[1], nullptr, 10);
  // The kinds in the order of one group of 20, shuffled per group.
  const std::string group = "VPPPPPPPUUUUUUCXXXXX";
  const std::size_t vendors = (records + 19) / 20;
  const std::size_t customers = vendors;
  const std::size_t item_count = (records * 7 + 19) / 20;

  Random random;
  std::vector<Item> items;
  for (std::size_t i = 0; i < item_count; ++i) {
    const bool long_unit = random.Below(5) == 0;
    items.push_back({Code("IT", i, 20),
                     long_unit ? kLongUnits[random.Below(3)] : kShortUnits[random.Below(5)]});
  }

  std::size_t vendor = 0, item = 0, vendor_item = 0, customer = 0, customer_item = 0;
  std::string kinds;
  for (std::size_t written = 0; written < records; ++written) {
    if (kinds.empty()) {
      kinds = group;
      for (std::size_t i = kinds.size() - 1; i > 0; --i)
        std::swap(kinds[i], kinds[random.Below(i + 1)]);
    }
    const char kind = kinds.back();
    kinds.pop_back();
    const bool change = changed && written % 10 == 9;
    std::string line;
    switch (kind) {
      case 'V':
        line = "VND|" + Code("V", vendor, 12) + "|" +
               Exactly(change            ? "Supplier, new address"
                       : vendor % 4 == 0 ? "O'Neill & Sons \"North\""
                                         : "Supplier",
                       34);
        ++vendor;
        break;
      case 'C':
        line = "CUS|" + Code("C", customer, 12) + "|" +
               Exactly(change ? "Corner Shop No. 2" : "Corner Shop No. 1", 30);
        ++customer;
        break;
      case 'P': {
        const Item& it = items[item % items.size()];
        const std::size_t message = item % 10 == 0 ? 300 : 255;
        line = "PRD|" + it.number + "|" +
               Exactly(change ? "Hex bolt M8x45 \"DIN 933\"" : "Hex bolt M8x40 \"DIN 933\"", 60) +
               "|x|" + it.unit + "|" + std::to_string(1 + item % 144) + "|" +
               Exactly("Alternate description", 60) + "|" + kClasses[item % 8] + "|" +
               Exactly("Keep dry; store below 30 C. Ask for the safety sheet.", message) + "|" +
               std::to_string(100000000 + item % 899999999) + "|1";
        ++item;
        break;
      }
      case 'U': {
        // Mostly items of this file; 2 % unknown; 1 % a code another item holds.
        std::size_t pick = random.Below(items.size());
        const bool unknown = random.Below(50) == 0;
        std::size_t code =
            random.Below(100) == 0 && vendor_item > 0 ? vendor_item - 1 : vendor_item;
        line = "UPC|" + (unknown ? Code("ZZ", pick, 20) : items[pick].number) + "|" +
               Code("UPC", code, 30) + (change ? "|0|" : "|1|") + items[pick].unit;
        ++vendor_item;
        break;
      }
      case 'X': {
        std::size_t pick = random.Below(items.size());
        while (items[pick].unit.size() != 2) pick = (pick + 1) % items.size();
        const bool unknown = random.Below(50) == 0;
        line = "XRF|" + Code(unknown ? "Q" : "C", random.Below(customers), 12) + "|" +
               items[pick].number + "|" + Code(change ? "XS" : "XR", customer_item, 30) + "|" +
               items[pick].unit;
        ++customer_item;
        break;
      }
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
