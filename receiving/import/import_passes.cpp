#include "receiving/import/import_passes.h"

#include "core/report.h"

namespace palvo {
namespace {

struct Pass {
  ImportTable selector;
  const char* failure_message;
};

constexpr Pass kPasses[] = {
    {eTabVendor, "Caught Error from import->Process(eTabVendor)"},
    {eTabItem, "Caught Error from import->Process(eTabItem)"},
    {eTabVendorItem, "Caught Error from import->Process(eTabVendorItem)"},
    {eTabCustomer, "Caught Error from import->Process(eTabCustomer)"},
    {eTabCustomerItem, "Caught Error from import->Process(eTabCustomerItem)"},
};

}  // namespace

Status RunImportPasses(ImportProcessor& processor) {
  for (const Pass& pass : kPasses) {
    Status result = processor.Process(pass.selector);
    if (result != status::kOk) {
      Report(pass.failure_message);
      return result;
    }
  }
  return status::kOk;
}

}  // namespace palvo
