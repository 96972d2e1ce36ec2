#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/StandardLocale.h"
#include "platform/excel/Application.h"
#include "platform/excel/Automation.h"
#include "platform/excel/engine/ExcelEngine.h"
#include "platform/registry/MemoryRegistry.h"

namespace sumora::base {
// Shows variants readably in test failures.
inline void PrintTo(const Variant& value, std::ostream* out) {
  if (value.IsEmpty()) *out << "<empty>";
  else if (value.IsBool()) *out << (value.AsBool() ? "TRUE" : "FALSE");
  else if (value.IsDouble()) *out << value.AsDouble();
  else if (value.IsCurrency()) *out << value.AsCurrency().ToPlainString() << " (currency)";
  else if (value.IsDate()) *out << value.AsDate().ToIso() << " (date)";
  else if (value.IsText()) *out << '"' << value.AsText() << '"';
  else *out << ErrorValueText(value.AsError());
}
}  // namespace sumora::base

namespace sumora::excel::test {

inline constexpr const char* kOptionsKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel\\Options";

// An application on an in-memory registry with one new workbook.
struct ExcelFixture {
  explicit ExcelFixture(const base::Locale& locale = base::UsEnglishLocale(),
                        AutomationClassTable classes = {})
      : app(engine::CreateApplication(locale, registry, classes)) {
    workbook = app->Workbooks()->Add();
    sheet = workbook->Worksheets()->Item(1);
  }

  // Writes a value as typed input and gives back the cell's value.
  base::Variant Put(const std::string& address, const base::Variant& value) {
    sheet->Range(address).SetValue(value);
    return sheet->Range(address).Value();
  }
  base::Variant ValueOf(const std::string& address) { return sheet->Range(address).Value(); }
  std::string TextOf(const std::string& address) { return sheet->Range(address).Text(); }

  registry::MemoryRegistry registry;
  std::shared_ptr<Application> app;
  std::shared_ptr<Workbook> workbook;
  std::shared_ptr<Worksheet> sheet;
};

}  // namespace sumora::excel::test
