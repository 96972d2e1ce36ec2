#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/Range.h"

// A1-style cell addresses: column letters, cell references with their "$"
// markers, and area addresses such as "$A$1:$C$9" or "A:C".
namespace sumora::excel::formula {

// One cell as a formula writes it; `rowAbsolute`/`columnAbsolute` are the "$".
struct CellRef {
  std::int32_t row = 1;
  std::int32_t column = 1;
  bool rowAbsolute = false;
  bool columnAbsolute = false;
  bool operator==(const CellRef&) const = default;
};

// "A" for 1, "Z" for 26, "AA" for 27, "XFD" for 16384; empty outside 1..16384.
std::string ColumnName(std::int32_t column);
// The column number of one to three letters (either case); nothing past XFD.
std::optional<std::int32_t> ParseColumnName(std::string_view letters);

// "B7", "$B$7", "B$7": nothing when the text is not exactly one cell inside
// the sheet.
std::optional<CellRef> ParseCellRef(std::string_view text);
std::string FormatCellRef(const CellRef& ref);

// An address: one cell, two cells joined by ":" (in any order: "B12:B8" is
// B8:B12), or whole columns ("A:C", "B"). "$" markers are allowed and
// dropped. Nothing when the text is not such an address.
std::optional<CellArea> ParseAreaAddress(std::string_view text);
// "$A$1" or "$A$1:$C$9" (absolute), "A1" or "A1:C9" (relative).
std::string AreaAddress(const CellArea& area, bool absolute = true);

}  // namespace sumora::excel::formula
