#include "base/Currency.h"

#include <cmath>
#include <limits>

#include "base/AppError.h"

namespace sumora::base {
namespace {

[[noreturn]] void Overflow() { throw AppError(kErrOverflow, "Sumora", "Overflow"); }


std::int64_t RoundHalfEvenDiv(std::int64_t value, std::int64_t divisor) {
  std::int64_t q = value / divisor;
  std::int64_t r = value % divisor;
  if (r == 0) return q;
  std::int64_t twice = 2 * (r < 0 ? -r : r);
  std::int64_t abs = divisor < 0 ? -divisor : divisor;
  bool negative = (value < 0) != (divisor < 0);
  if (twice > abs || (twice == abs && (q % 2 != 0))) q += negative ? -1 : 1;
  return q;
}

}  // namespace

Currency Currency::FromWhole(std::int64_t units) {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(units, kScale, &out)) Overflow();
  return Currency(out);
}

Currency Currency::FromDouble(double value) {
  double scaled = std::nearbyint(value * kScale);  // default rounding: halves to even
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 ||
      scaled < -9223372036854775808.0) {
    Overflow();
  }
  return Currency(static_cast<std::int64_t>(scaled));
}

std::optional<Currency> Currency::ParsePlain(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t ticks = 0;
  int decimals = -1;
  bool anyDigit = false;
  char firstDropped = '0';  // the fifth decimal, which decides the rounding
  bool moreDropped = false;
  for (char c : text) {
    if (c == '.') {
      if (decimals >= 0) return std::nullopt;
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    anyDigit = true;
    if (decimals >= 4) {
      if (decimals++ == 4) {
        firstDropped = c;
      } else {
        moreDropped = moreDropped || c != '0';
      }
      continue;
    }
    if (__builtin_mul_overflow(ticks, 10, &ticks) || __builtin_add_overflow(ticks, c - '0', &ticks))
      return std::nullopt;
    if (decimals >= 0) ++decimals;
  }
  if (!anyDigit) return std::nullopt;
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) {
    if (__builtin_mul_overflow(ticks, 10, &ticks)) return std::nullopt;
  }
  // More than four decimals round to four, halves to even, as the host does.
  if (firstDropped > '5' || (firstDropped == '5' && (moreDropped || ticks % 2 != 0))) {
    if (__builtin_add_overflow(ticks, 1, &ticks)) return std::nullopt;
  }
  return Currency(negative ? -ticks : ticks);
}

std::string Currency::ToPlainString() const {
  // Unsigned magnitude so that the most negative value prints too.
  std::uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_)
                                       : static_cast<std::uint64_t>(ticks_);
  std::string text = std::to_string(magnitude / kScale);
  std::uint64_t fraction = magnitude % kScale;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction + kScale).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += '.' + digits;
  }
  return ticks_ < 0 ? '-' + text : text;
}

Currency Currency::RoundedTo(int decimals) const {
  if (decimals >= 4) return *this;
  std::int64_t unit = 1;
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) unit *= 10;
  std::int64_t q = ticks_ / unit;
  std::int64_t r = ticks_ % unit;
  if (2 * (r < 0 ? -r : r) >= unit) q += ticks_ < 0 ? -1 : 1;
  std::int64_t out = 0;
  if (__builtin_mul_overflow(q, unit, &out)) Overflow();
  return Currency(out);
}

Currency Currency::operator+(Currency other) const {
  std::int64_t out = 0;
  if (__builtin_add_overflow(ticks_, other.ticks_, &out)) Overflow();
  return Currency(out);
}

Currency Currency::operator-(Currency other) const {
  std::int64_t out = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &out)) Overflow();
  return Currency(out);
}

Currency Currency::operator-() const {
  if (ticks_ == std::numeric_limits<std::int64_t>::min()) Overflow();
  return Currency(-ticks_);
}

Currency Currency::operator*(std::int64_t factor) const {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(ticks_, factor, &out)) Overflow();
  return Currency(out);
}

Currency Currency::operator/(std::int64_t divisor) const {
  if (divisor == 0) throw AppError(11, "Sumora", "Division by zero");
  if (divisor == -1) return -*this;
  return Currency(RoundHalfEvenDiv(ticks_, divisor));
}

}  // namespace sumora::base
