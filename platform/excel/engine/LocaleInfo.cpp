#include "platform/excel/engine/LocaleInfo.h"

#include "base/Date.h"

namespace sumora::excel::engine {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The pattern of the locale's short date, from two sample dates: the order
// of the parts from 22 November 2033, their padding from 3 February 2001.
std::string DatePattern(const base::Locale& locale) {
  std::string sample = locale.ShortDate(base::Date::FromYmd(2033, 11, 22));
  std::string padded = locale.ShortDate(base::Date::FromYmd(2001, 2, 3));
  bool pad = !padded.empty() && padded.front() == '0';
  std::string pattern;
  std::size_t at = 0;
  while (at < sample.size()) {
    if (!IsDigit(sample[at])) {
      pattern += sample[at++];
      continue;
    }
    std::size_t start = at;
    while (at < sample.size() && IsDigit(sample[at])) ++at;
    std::string part = sample.substr(start, at - start);
    if (part == "2033")
      pattern += "yyyy";
    else if (part == "33")
      pattern += "yy";
    else if (part == "11")
      pattern += pad ? "mm" : "m";
    else
      pattern += pad ? "dd" : "d";
  }
  return pattern;
}

}  // namespace

LocaleInfo::LocaleInfo(const base::Locale& locale)
    : locale_(locale), decimalSeparator_(locale.DecimalSeparator()) {
  std::string thousand = locale.Format(1000.0, "Standard");  // "1,000.00"
  if (thousand.size() > 1 && !IsDigit(thousand[1])) groupSeparator_ = thousand[1];
  for (char c : locale.Format(1.0, "Currency")) {  // "$1.00"
    if (!IsDigit(c) && c != decimalSeparator_ && c != groupSeparator_) currencySymbol_ += c;
  }
  std::string negative = locale.Format(-1.0, "Currency");
  negativeCurrencyInParentheses_ = !negative.empty() && negative.front() == '(';
  shortDatePattern_ = DatePattern(locale);
}

std::string LocaleInfo::CurrencyFormat(bool withDecimals) const {
  std::string symbol = currencySymbol_ == "$" ? "$" : "\"" + currencySymbol_ + "\"";
  std::string body = symbol + (withDecimals ? "#,##0.00" : "#,##0");
  if (negativeCurrencyInParentheses_) return body + "_);(" + body + ")";
  return body + ";-" + body;
}

}  // namespace sumora::excel::engine
