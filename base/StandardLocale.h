#pragma once

#include <string>

#include "base/Locale.h"

namespace sumora::base {

// The settings that set one locale apart from another.
struct LocaleSettings {
  bool dayFirst = false;        // d/m/y instead of m/d/y
  bool padShortDate = false;    // "05/01/2013" instead of "1/5/2013"
  char decimalSeparator = '.';
  char groupSeparator = ',';
  std::string currencySymbol = "$";
  bool negativeCurrencyInParentheses = true;  // ($1.00) rather than -$1.00
};

// A locale stand-in driven by its settings. Dates are accepted as permissively
// as the host does: numeric forms in the locale's order or year first
// ("2013-01-05"), and forms with an English month name ("Jan 5, 2013",
// "5-Jan-2013", "January 5 2013"). Two-digit years 00-29 are 2000s, 30-99 1900s.
class StandardLocale final : public Locale {
 public:
  explicit StandardLocale(LocaleSettings settings) : settings_(std::move(settings)) {}

  std::optional<Date> ToDate(std::string_view text) const override;
  std::optional<double> ToNumber(std::string_view text) const override;
  std::optional<Currency> ToCurrency(std::string_view text) const override;
  std::string Format(double value, std::string_view format) const override;
  std::string Format(Currency value, std::string_view format) const override;
  std::string ShortDate(Date value) const override;
  std::string GeneralText(double value) const override;
  char DecimalSeparator() const override { return settings_.decimalSeparator; }

 private:
  struct NumberParts;
  std::optional<NumberParts> SplitNumber(std::string_view text) const;
  std::string FormatDecimal(std::string_view digits, bool negative, std::string_view format) const;

  LocaleSettings settings_;
};

// US English: m/d/yyyy, "1,234.50", "$1,234.50", "($1,234.50)".
const Locale& UsEnglishLocale();
// A day-first locale: dd/mm/yyyy, "1,234.50", "£1,234.50", "-£1,234.50".
const Locale& DayFirstLocale();

}  // namespace sumora::base
