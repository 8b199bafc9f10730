#pragma once

#include <string_view>

#include "core/datastore_config.h"
#include "core/report.h"

// The settings read once more without showing anything: the pass itself
// reads them again and shows their boxes.
namespace palvo {

inline DataStoreConfig ReadSettingsQuietly(const SettingsVariant& variant) {
  struct Discard : ReportSink {
    void Show(std::string_view) override {}
  } discard;
  ScopedReportSink scope(discard);
  return DataStoreConfig(variant);
}

}  // namespace palvo
