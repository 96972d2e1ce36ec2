#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Locale.h"
#include "platform/excel/Worksheet.h"

namespace sumora::cli {

// The cells of a sheet whose worksheet functions of the add-in failed: a
// formula calling one of them that holds an error value or an "#ERROR " text,
// which is what a call leaves when the accounting program could not answer.
// Texts such as "#Invalid Account" are answers, not failures.
struct FailedFunctionCells {
  std::int64_t count = 0;
  std::string first;  // "'P&L'!B10: #ERROR QuickBooks is not running."

  // Adds the failed cells of a (recalculated) sheet.
  void Scan(excel::Worksheet& sheet, const base::Locale& locale);
  // "N cells of the add-in's functions failed (first ...)", or nothing.
  std::optional<std::string> Describe() const;
};

}  // namespace sumora::cli
