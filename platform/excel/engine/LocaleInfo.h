#pragma once

#include <string>

#include "base/Locale.h"

namespace sumora::excel::engine {

// What the engine needs to know of the user's locale beyond the Locale port's
// conversions: separators, the currency symbol and the short-date pattern,
// read once from the port's own formats.
class LocaleInfo {
 public:
  explicit LocaleInfo(const base::Locale& locale);

  const base::Locale& locale() const { return locale_; }
  char DecimalSeparator() const { return decimalSeparator_; }
  char GroupSeparator() const { return groupSeparator_; }
  const std::string& CurrencySymbol() const { return currencySymbol_; }
  // "m/d/yyyy" in US English, "dd/mm/yyyy" day first.
  const std::string& ShortDatePattern() const { return shortDatePattern_; }
  // The number format the host gives a typed currency amount:
  // "$#,##0.00_);($#,##0.00)" in US English.
  std::string CurrencyFormat(bool withDecimals) const;

 private:
  const base::Locale& locale_;
  char decimalSeparator_;
  char groupSeparator_ = ',';
  std::string currencySymbol_;
  bool negativeCurrencyInParentheses_ = true;
  std::string shortDatePattern_;
};

}  // namespace sumora::excel::engine
