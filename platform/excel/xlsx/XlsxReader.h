#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/excel/xlsx/WorkbookData.h"

namespace sumora::excel::xlsx {

struct ReadLimits {
  // The most one part of the archive may inflate to.
  std::uint64_t maxPartBytes = 256ull * 1024 * 1024;
};

// Reads an .xlsx workbook: sheets in order with their cells, formulas and
// cached results, styles, column widths, defined names (workbook- and
// sheet-level; the program's own built-in names are skipped) and the active
// sheet. Parts are found through the package's relationship files. Anything
// malformed or hostile (not a zip, missing parts, bad XML, parts inflating
// past the limit, cells past the last row or column, invalid names) raises
// AppError 1004 with a description of what is wrong.
WorkbookData ReadWorkbook(const std::filesystem::path& path, const ReadLimits& limits = {});
WorkbookData ReadWorkbookFromMemory(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace sumora::excel::xlsx
