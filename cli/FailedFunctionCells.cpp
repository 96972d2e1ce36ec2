#include "cli/FailedFunctionCells.h"

#include "addin/host/modGeneral.h"
#include "addin/reports/ReportNames.h"
#include "base/Text.h"
#include "cli/CellText.h"

namespace sumora::cli {
namespace {

constexpr std::string_view kFailureText = "#ERROR ";

bool CallsAddinFunction(const std::string& formula) {
  if (formula.empty() || formula.front() != '=') return false;
  std::string upper = base::ToUpperAscii(formula);
  for (std::string_view function :
       {"GLACTUAL(", "GLBALANCE(", "GLBUDGET(", "GLBUDGETDATE(", "GLECHO("}) {
    if (upper.find(function) != std::string::npos) return true;
  }
  return false;
}

bool IsFailure(const base::Variant& value) {
  return value.IsError() || (value.IsText() && base::StartsWith(value.AsText(), kFailureText));
}

}  // namespace

void FailedFunctionCells::Scan(excel::Worksheet& sheet, const base::Locale& locale) {
  const auto used = sheet.UsedRange().Area();
  for (std::int32_t row = used.top; row <= used.bottom; ++row) {
    for (std::int32_t column = used.left; column <= used.right; ++column) {
      auto cell = sheet.Cells(row, column);
      base::Variant value = cell.Value();
      if (!IsFailure(value) || !CallsAddinFunction(cell.Formula())) continue;
      if (count++ == 0) {
        first = reports::SheetReference(sheet.Name()) + host::ColumnLetters(column) +
                std::to_string(row) + ": " + ValueText(value, locale);
      }
    }
  }
}

std::optional<std::string> FailedFunctionCells::Describe() const {
  if (count == 0) return std::nullopt;
  return std::to_string(count) + (count == 1 ? " cell" : " cells") +
         " of the add-in's worksheet functions failed (first " + first + ")";
}

}  // namespace sumora::cli
