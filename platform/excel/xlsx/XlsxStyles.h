#pragma once

#include <string>
#include <vector>

#include "platform/excel/Range.h"

namespace sumora::excel::xlsx {

// The cell formats of a styles part, in the order cells number them (the
// part's cellXfs): bold, underline, horizontal alignment and number format
// (built-in format numbers spelled out). An empty part gives the default.
std::vector<CellFormat> ReadStyles(std::string& styleBytes);

// The code of a built-in number format ("m/d/yyyy" for 14); "General" for
// numbers that have none.
std::string BuiltinNumberFormat(int id);

}  // namespace sumora::excel::xlsx
