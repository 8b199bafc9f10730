#include "host/check/schema_version_check.h"

#include "core/schema_version.h"

namespace palvo::host {

void CheckSchemaVersion(std::optional<int> recorded, const std::string& store,
                        const std::string& engine, CheckList& list) {
  const int version = recorded.value_or(kFirstSchemaVersion);
  const std::string found = "the store's tables are version " + std::to_string(version);
  if (version == kSchemaVersion) {
    list.Pass("schema version", found + ", as this build expects");
    return;
  }
  if (version > kSchemaVersion) {
    list.Fail("schema version", found + ", newer than this build's " +
                                    std::to_string(kSchemaVersion) +
                                    "; install the conduit that made them");
    return;
  }
  std::string scripts;
  for (int from = version; from < kSchemaVersion; ++from) {
    if (!scripts.empty()) scripts += ", then ";
    scripts += store + ".upgrade-" + std::to_string(from) + "-to-" + std::to_string(from + 1) +
               "." + engine + ".sql";
  }
  // The passes work on the older tables; the upgrade adds what guards the
  // store (the unique indexes of version 2), so it is advice, not a failure.
  list.Warn("schema version", found + ", this build expects " + std::to_string(kSchemaVersion) +
                                  "; runs work on them, but run " + scripts +
                                  " from the schema folder (share/palvo/schema) on the store");
}

}  // namespace palvo::host
