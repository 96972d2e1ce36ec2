#pragma once

#include <string>

#include "base/Locale.h"
#include "base/Variant.h"

namespace sumora::cli {

// A number in plain decimal: at most `significantDigits` significant digits (15, as the
// spreadsheet keeps them), no grouping and no exponent ("1234.5", "-0.001",
// "100000000000000000000").
std::string PlainNumber(double value, int significantDigits = 15);

// A value as the command prints it: a number or currency amount in plain
// decimal, a date as the short date, TRUE or FALSE, an error value as the
// spreadsheet writes it ("#VALUE!"), a text as it stands, "" for empty.
std::string ValueText(const base::Variant& value, const base::Locale& locale);

}  // namespace sumora::cli
