#pragma once

#include <string>
#include <string_view>

#include "base/Locale.h"

// Report cells carry their values as text: amounts as plain decimals
// ("-1234.50"), dates year first ("2013-12-31"). Writers turn them into the
// user's named formats and hand the result to the sheet as typed input, so
// that the cell holds a number or a date.
namespace sumora::host {

inline constexpr std::string_view kStandardFormat = "Standard";
inline constexpr std::string_view kCurrencyFormat = "Currency";
inline constexpr std::string_view kShortDateFormat = "Short Date";

// The value in one of the named formats: "Standard" and "Currency" for a
// numeric text, "Short Date" for a date text. A text that is not a number (not
// a date, for "Short Date") is returned unchanged.
std::string FormatReportValue(std::string_view value, std::string_view format,
                              const base::Locale& locale);

// A text from a report as the sheet should receive it: one that the sheet
// would take as a formula ("=..." in a memo) is marked to stay text, so that
// report data never runs as a formula.
std::string ReportTextInput(std::string_view text);

}  // namespace sumora::host
