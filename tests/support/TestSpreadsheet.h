#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/StandardLocale.h"
#include "platform/excel/Application.h"
#include "platform/excel/Automation.h"
#include "platform/excel/engine/AutomationHost.h"
#include "platform/excel/engine/ExcelEngine.h"
#include "platform/registry/MemoryRegistry.h"

namespace sumora::test {

// One run of the in-memory spreadsheet with a new workbook, and optionally
// automation classes loaded as the host loads add-ins named in its options.
class TestSpreadsheet {
 public:
  explicit TestSpreadsheet(const base::Locale& locale = base::UsEnglishLocale(),
                           const excel::AutomationClassTable& classes = {})
      : locale_(locale) {
    if (classes.Find("Sumora.QBFunctions")) {
      registry_.CreateKey(excel::engine::AutomationHost::OptionsKey("16.0"));
      registry_.SetValue(excel::engine::AutomationHost::OptionsKey("16.0"),
                         registry::RegistryValue::Text("OPEN", "/A \"Sumora.QBFunctions\""));
    }
    app = excel::engine::CreateApplication(locale_, registry_, classes);
    book = app->Workbooks()->Add();
  }

  // The sheet of that name, added after the last when there is none. The
  // workbook starts with "Sheet1".
  std::shared_ptr<excel::Worksheet> Sheet(std::string_view name) {
    auto sheets = book->Worksheets();
    if (auto found = sheets->Find(name)) return found;
    auto added = sheets->AddAfter(sheets->Item(sheets->Count()));
    added->SetName(name);
    return added;
  }

  const base::Locale& locale_;
  registry::MemoryRegistry registry_;
  std::shared_ptr<excel::Application> app;
  std::shared_ptr<excel::Workbook> book;
};

}  // namespace sumora::test
