#include "base/StandardLocale.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Text.h"

namespace sumora::base {

struct StandardLocale::NumberParts {
  bool negative = false;
  std::string plain;  // digits with '.' as the decimal point, no grouping
  int exponent = 0;
  bool hasExponent = false;
};

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// 1-12 for an English month name or its abbreviation ("jan", "Sept", "MARCH").
int MonthFromName(std::string_view token) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  std::string upper = ToUpperAscii(token);
  if (upper.size() < 3) return 0;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (upper == kNames[i] || upper == kNames[i].substr(0, 3) || (i == 8 && upper == "SEPT")) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

std::optional<int> SmallNumber(std::string_view token) {
  if (token.empty() || token.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : token) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A year as written: two digits are 2000-2029 or 1930-1999.
std::optional<int> YearFromToken(std::string_view token) {
  auto value = SmallNumber(token);
  if (!value) return std::nullopt;
  if (token.size() <= 2) return *value < 30 ? 2000 + *value : 1900 + *value;
  return value;
}

std::vector<std::string_view> DateTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = std::string_view::npos;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    bool separator = i == text.size() || text[i] == ' ' || text[i] == ',' || text[i] == '/' ||
                     text[i] == '-' || text[i] == '.' || text[i] == '\t';
    if (separator) {
      if (start != std::string_view::npos) tokens.push_back(text.substr(start, i - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = i;
    }
  }
  return tokens;
}

// Rounds |value| to `decimals` places, halves away from zero, working on the
// value's 15 significant decimal digits as the host's formats do. Gives the
// integer digits and the fraction digits.
std::pair<std::string, std::string> RoundDecimal(double value, int decimals) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (IsDigit(*p)) digits += *p;
  }
  int pointAt = std::atoi(p + 1) + 1;  // number of integer digits
  if (pointAt < 0) {
    digits.insert(0, static_cast<std::size_t>(-pointAt), '0');
    pointAt = 0;
  }
  if (static_cast<int>(digits.size()) < pointAt + decimals + 1) {
    digits.append(static_cast<std::size_t>(pointAt + decimals + 1) - digits.size(), '0');
  }
  auto keep = static_cast<std::size_t>(pointAt + decimals);
  bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(0, "1");
      ++pointAt;
    } else {
      ++digits[i - 1];
    }
  }
  std::string whole = digits.substr(0, static_cast<std::size_t>(pointAt));
  std::string fraction = digits.substr(static_cast<std::size_t>(pointAt));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty()) whole = "0";
  return {whole, fraction};
}

std::string Grouped(std::string_view whole, char separator) {
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += separator;
    out += whole[i];
  }
  return out;
}

}  // namespace

std::optional<Date> StandardLocale::ToDate(std::string_view text) const {
  auto tokens = DateTokens(Trim(text));
  if (tokens.size() != 3) return std::nullopt;
  int alphaAt = -1;
  for (std::size_t i = 0; i < 3; ++i) {
    bool allDigits = true, allAlpha = true;
    for (char c : tokens[i]) {
      allDigits = allDigits && IsDigit(c);
      allAlpha = allAlpha && IsAlpha(c);
    }
    if (allAlpha) {
      if (alphaAt >= 0) return std::nullopt;
      alphaAt = static_cast<int>(i);
    } else if (!allDigits) {
      return std::nullopt;
    }
  }
  std::optional<int> year, month, day;
  if (alphaAt < 0) {
    if (tokens[0].size() == 4) {
      year = SmallNumber(tokens[0]), month = SmallNumber(tokens[1]), day = SmallNumber(tokens[2]);
    } else {
      auto first = SmallNumber(tokens[0]), second = SmallNumber(tokens[1]);
      month = settings_.dayFirst ? second : first;
      day = settings_.dayFirst ? first : second;
      year = YearFromToken(tokens[2]);
    }
  } else {
    month = MonthFromName(tokens[static_cast<std::size_t>(alphaAt)]);
    if (alphaAt == 0) {  // Jan 5, 2013
      day = SmallNumber(tokens[1]), year = YearFromToken(tokens[2]);
    } else if (alphaAt == 1 && tokens[0].size() == 4) {  // 2013-Jan-05
      year = SmallNumber(tokens[0]), day = SmallNumber(tokens[2]);
    } else if (alphaAt == 1) {  // 5-Jan-2013
      day = SmallNumber(tokens[0]), year = YearFromToken(tokens[2]);
    }
  }
  if (!year || !month || !day || *month == 0) return std::nullopt;
  return Date::TryFromYmd(*year, *month, *day);
}

std::optional<StandardLocale::NumberParts> StandardLocale::SplitNumber(
    std::string_view text) const {
  text = Trim(text);
  NumberParts parts;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    parts.negative = true;
    text = Trim(text.substr(1, text.size() - 2));
  }
  auto takeSign = [&] {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      if (text.front() == '-') {
        if (parts.negative) return false;
        parts.negative = true;
      }
      text.remove_prefix(1);
    }
    return true;
  };
  auto takeSymbol = [&] {
    const std::string& symbol = settings_.currencySymbol;
    if (!symbol.empty() && text.substr(0, symbol.size()) == symbol) {
      text = Trim(text.substr(symbol.size()));
    }
  };
  if (!takeSign()) return std::nullopt;
  takeSymbol();
  if (!takeSign()) return std::nullopt;

  bool anyDigit = false, seenPoint = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      parts.plain += c;
      anyDigit = true;
    } else if (c == settings_.decimalSeparator && !seenPoint) {
      parts.plain += '.';
      seenPoint = true;
    } else if (c == settings_.groupSeparator && anyDigit && !seenPoint) {
      continue;
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::string_view rest = text.substr(i + 1);
    bool negativeExponent = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    if (rest.empty() || rest.size() > 4) return std::nullopt;
    int exponent = 0;
    for (char c : rest) {
      if (!IsDigit(c)) return std::nullopt;
      exponent = exponent * 10 + (c - '0');
    }
    parts.exponent = negativeExponent ? -exponent : exponent;
    parts.hasExponent = true;
    i = text.size();
  }
  if (i != text.size()) return std::nullopt;
  return parts;
}

std::optional<double> StandardLocale::ToNumber(std::string_view text) const {
  auto parts = SplitNumber(text);
  if (!parts) return std::nullopt;
  std::string plain = parts->plain + "e" + std::to_string(parts->exponent);
  double value = std::strtod(plain.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return parts->negative ? -value : value;
}

std::optional<Currency> StandardLocale::ToCurrency(std::string_view text) const {
  auto parts = SplitNumber(text);
  if (!parts) return std::nullopt;
  if (parts->hasExponent) {
    auto value = ToNumber(text);
    if (!value || std::fabs(*value) >= 922337203685477.0) return std::nullopt;
    return Currency::FromDouble(*value);
  }
  auto amount = Currency::ParsePlain(parts->plain);
  if (!amount) return std::nullopt;
  return parts->negative ? -*amount : *amount;
}

std::string StandardLocale::FormatDecimal(std::string_view plain, bool negative,
                                          std::string_view format) const {
  std::size_t point = plain.find('.');
  std::string whole(plain.substr(0, point));
  std::string fraction = point == std::string_view::npos ? "" : std::string(plain.substr(point + 1));
  fraction.resize(2, '0');
  std::string body = Grouped(whole, settings_.groupSeparator) + settings_.decimalSeparator + fraction;
  negative = negative && (whole != "0" || fraction != "00");
  if (format == "Currency") {
    body = settings_.currencySymbol + body;
    if (!negative) return body;
    return settings_.negativeCurrencyInParentheses ? "(" + body + ")" : "-" + body;
  }
  return negative ? "-" + body : body;
}

std::string StandardLocale::Format(double value, std::string_view format) const {
  if (format != "Standard" && format != "Currency") return GeneralText(value);
  if (!std::isfinite(value)) return GeneralText(value);
  auto [whole, fraction] = RoundDecimal(value, 2);
  return FormatDecimal(whole + "." + fraction, value < 0, format);
}

std::string StandardLocale::Format(Currency value, std::string_view format) const {
  if (format != "Standard" && format != "Currency") return GeneralText(value.ToDouble());
  Currency rounded = value.RoundedTo(2);
  std::string plain = rounded.ToPlainString();
  bool negative = !plain.empty() && plain.front() == '-';
  if (negative) plain.erase(0, 1);
  return FormatDecimal(plain, negative, format);
}

std::string StandardLocale::ShortDate(Date value) const {
  char buffer[24];
  int first = settings_.dayFirst ? value.Day() : value.Month();
  int second = settings_.dayFirst ? value.Month() : value.Day();
  std::snprintf(buffer, sizeof buffer, settings_.padShortDate ? "%02d/%02d/%d" : "%d/%d/%d", first,
                second, value.Year());
  return buffer;
}

std::string StandardLocale::GeneralText(double value) const {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  std::size_t exponent = text.find('E');
  if (exponent != std::string::npos) {
    // "1.5E+20": the host writes the exponent with at least two digits.
    std::string mantissa = text.substr(0, exponent);
    char sign = text[exponent + 1];
    std::string digits = text.substr(exponent + 2);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() < 2) digits.insert(0, "0");
    text = mantissa + "E" + sign + digits;
  }
  for (char& c : text) {
    if (c == '.') c = settings_.decimalSeparator;
  }
  return text;
}

const Locale& UsEnglishLocale() {
  static const StandardLocale locale(LocaleSettings{});
  return locale;
}

const Locale& DayFirstLocale() {
  static const StandardLocale locale(LocaleSettings{.dayFirst = true,
                                                    .padShortDate = true,
                                                    .decimalSeparator = '.',
                                                    .groupSeparator = ',',
                                                    .currencySymbol = "\xC2\xA3",
                                                    .negativeCurrencyInParentheses = false});
  return locale;
}

}  // namespace sumora::base
