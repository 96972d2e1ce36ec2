#pragma once

#include <string>
#include <string_view>

#include "base/Variant.h"
#include "platform/excel/engine/LocaleInfo.h"

namespace sumora::excel::engine {

// What a text typed into a cell becomes, when it is not a formula.
struct TypedValue {
  base::Variant value;
  // The number format the host gives the cell when its format is General
  // ("#,##0.00" for "1,234.50", the currency format for "$1,234.50", "0%"
  // for "5%", the short date for a date); empty to leave the format alone.
  std::string numberFormat;
};

// Reads typed input as the host does: "" clears; a leading apostrophe keeps
// the rest as text; TRUE/FALSE; error values ("#N/A"); numbers, percentages
// and currency amounts in the locale's forms ("1,234.50", "($1,234.50)");
// dates in the locale's forms; anything else is text.
TypedValue ParseTypedInput(std::string_view text, const LocaleInfo& locale);

}  // namespace sumora::excel::engine
