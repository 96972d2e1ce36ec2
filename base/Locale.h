#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "base/Date.h"

namespace sumora::base {

// The platform's locale-aware conversions, as the host offers them: the date
// test and conversion, number and currency conversion of texts, and the named
// formats "Standard", "Currency" and "Short Date". Nothing else in the system
// knows the order of a date's parts or the separators of a number.
class Locale {
 public:
  virtual ~Locale() = default;

  // The date a text stands for, if the host's date test accepts it.
  virtual std::optional<Date> ToDate(std::string_view text) const = 0;
  bool IsDate(std::string_view text) const { return ToDate(text).has_value(); }

  // A numeric text ("1,234.50", "(1,234.50)", "$1,234.50", "1.5E3", " 12 ").
  virtual std::optional<double> ToNumber(std::string_view text) const = 0;
  bool IsNumeric(std::string_view text) const { return ToNumber(text).has_value(); }
  // The same texts converted exactly to currency (more than four decimals are
  // rounded as the host rounds); nothing when the text is not numeric or the
  // amount does not fit.
  virtual std::optional<Currency> ToCurrency(std::string_view text) const = 0;

  // Named formats: "Standard" (1,234.50 / -1,234.50), "Currency" ($1,234.50 /
  // ($1,234.50) in US English). Any other format name gives the general text.
  virtual std::string Format(double value, std::string_view format) const = 0;
  virtual std::string Format(Currency value, std::string_view format) const = 0;
  // "Short Date" and any other date format name: the short date.
  virtual std::string ShortDate(Date value) const = 0;
  // A number as the host turns it into text for a text parameter: up to 15
  // significant digits, no grouping, the locale's decimal separator.
  virtual std::string GeneralText(double value) const = 0;
  virtual char DecimalSeparator() const = 0;
};

}  // namespace sumora::base
