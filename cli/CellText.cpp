#include "cli/CellText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sumora::cli {

std::string PlainNumber(double value, int significantDigits) {
  if (!std::isfinite(value)) return "#NUM!";  // the spreadsheet keeps no such number
  if (value == 0) return "0";
  // The significant digits as "d.dddde+x", then the decimal point moved by
  // hand so that no exponent appears.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*e", std::clamp(significantDigits, 1, 17) - 1, value);
  std::string text = buffer;
  bool negative = text.front() == '-';
  if (negative) text.erase(0, 1);
  std::size_t e = text.find('e');
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, e);
  std::erase(digits, '.');
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int pointAt = exponent + 1;  // digits before the decimal point
  std::string result;
  if (pointAt <= 0) {
    result = "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
    result = digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    result = digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
             digits.substr(static_cast<std::size_t>(pointAt));
  }
  return negative ? "-" + result : result;
}

std::string ValueText(const base::Variant& value, const base::Locale& locale) {
  if (value.IsDouble()) return PlainNumber(value.AsDouble());
  if (value.IsCurrency()) return value.AsCurrency().ToPlainString();
  if (value.IsDate()) return locale.ShortDate(value.AsDate());
  if (value.IsBool()) return value.AsBool() ? "TRUE" : "FALSE";
  if (value.IsError()) return std::string(base::ErrorValueText(value.AsError()));
  if (value.IsText()) return value.AsText();
  return "";
}

}  // namespace sumora::cli
