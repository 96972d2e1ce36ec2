#include "platform/excel/engine/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sumora::excel::engine {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The 15 significant digits of |value| and the position of the decimal
// point counted from the first digit.
struct Digits {
  std::string digits;
  int pointAt = 0;
};

Digits SignificantDigits(double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  Digits out;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (IsDigit(*p)) out.digits += *p;
  }
  out.pointAt = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
  return out;
}

// Keeps the digits up to `keep` (a count from the first digit; may be
// negative or past the end), rounding half away from zero.
void RoundDigits(Digits& d, int keep) {
  if (keep < 0) {
    d.digits = "0";
    d.pointAt = 1;
    return;
  }
  if (static_cast<std::size_t>(keep) >= d.digits.size()) {
    d.digits.append(static_cast<std::size_t>(keep) - d.digits.size() + 1, '0');
  }
  bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (!up) return;
  std::size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(0, "1");
    ++d.pointAt;
  } else {
    ++d.digits[i - 1];
  }
}

}  // namespace

DecimalText ToDecimal(double value, int decimals) {
  DecimalText out;
  out.negative = value < 0;
  if (!std::isfinite(value)) {
    out.whole = "0";
    out.fraction.assign(static_cast<std::size_t>(decimals), '0');
    return out;
  }
  Digits d = SignificantDigits(value);
  if (value == 0) d = {"0", 1};
  RoundDigits(d, d.pointAt + decimals);
  // Place the point: pad with zeros on either side as needed.
  std::string all = d.digits;
  int point = d.pointAt;
  if (point < 0) {
    all.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  if (static_cast<int>(all.size()) < point + decimals) {
    all.append(static_cast<std::size_t>(point + decimals) - all.size(), '0');
  }
  out.whole = all.substr(0, static_cast<std::size_t>(point));
  out.fraction = all.substr(static_cast<std::size_t>(point), static_cast<std::size_t>(decimals));
  out.whole.erase(0, std::min(out.whole.find_first_not_of('0'), out.whole.size()));
  if (out.whole.empty()) out.whole = "0";
  bool allZero = out.whole == "0" && out.fraction.find_first_not_of('0') == std::string::npos;
  if (allZero) out.negative = false;
  return out;
}

double RoundHalfAwayFromZero(double value, int digits) {
  if (!std::isfinite(value) || value == 0) return value;
  Digits d = SignificantDigits(value);
  RoundDigits(d, d.pointAt + digits);
  if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos) return 0.0;
  std::string text = "0." + d.digits + "e" + std::to_string(d.pointAt);
  double rounded = std::strtod(text.c_str(), nullptr);
  return value < 0 ? -rounded : rounded;
}

}  // namespace sumora::excel::engine
