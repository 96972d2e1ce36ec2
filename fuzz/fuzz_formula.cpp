// Formula texts through the parser, the printer (which must give back a text
// that parses to the same print), shifting, and evaluation in a small sheet.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/AppError.h"
#include "base/StandardLocale.h"
#include "platform/excel/engine/ExcelEngine.h"
#include "platform/excel/formula/FormulaParser.h"
#include "platform/excel/formula/FormulaPrinter.h"
#include "platform/registry/MemoryRegistry.h"

namespace {

void Evaluate(const std::string& text) {
  using namespace sumora;
  registry::MemoryRegistry registry;
  auto app = excel::engine::CreateApplication(base::UsEnglishLocale(), registry, {});
  auto sheet = app->Workbooks()->Add()->Worksheets()->Item(1);
  sheet->Range("A1").SetValue("10");
  sheet->Range("A2").SetValue("  Sales ");
  sheet->Range("A3").SetValue("1/5/2013");
  sheet->Range("A4").SetName("Total");
  try {
    sheet->Range("B2").SetValue(text);
    (void)sheet->Range("B2").Text();
    sheet->Range("A1").SetValue("20");
    app->Calculate();
  } catch (const base::AppError&) {
    // refused as the host refuses it
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sumora::excel::formula;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto parsed = ParseFormula(text)) {
    std::string printed = PrintFormula(*parsed);
    auto again = ParseFormula(printed);
    if (!again || PrintFormula(*again) != printed) __builtin_trap();
    ShiftFormula(*parsed, 3, -2);
    (void)PrintFormula(*parsed);
  }
  if (size <= 512) Evaluate("=" + std::string(text));
  return 0;
}
