#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Variant.h"
#include "platform/excel/Range.h"

// A workbook as the .xlsx reader and writer see it: plain data, without the
// engine's objects.
namespace sumora::excel::xlsx {

struct CellData {
  std::int32_t row = 1;
  std::int32_t column = 1;
  // The constant, or the formula's last result; a date as base::Date.
  base::Variant value;
  // The formula's text without its "="; empty for a constant.
  std::string formula;
  // Index into WorkbookData::styles.
  std::uint32_t style = 0;
};

struct ColumnData {
  std::int32_t first = 1;
  std::int32_t last = 1;
  double width = 0;
};

struct SheetData {
  std::string name;
  std::vector<CellData> cells;  // row by row, left to right
  std::vector<ColumnData> columns;
};

struct DefinedNameData {
  std::string name;
  int sheet = -1;        // 0-based index of the owning sheet; -1 workbook-level
  std::string refersTo;  // without its "=": "Sheet1!$B$1"
};

struct WorkbookData {
  std::vector<SheetData> sheets;
  std::vector<CellFormat> styles{CellFormat{}};  // style 0 is the default
  std::vector<DefinedNameData> names;
  int activeSheet = 0;
};

}  // namespace sumora::excel::xlsx
