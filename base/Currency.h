#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sumora::base {

// The host's currency type: a 64-bit count of ten-thousandths. Arithmetic is
// checked: a result outside the range raises AppError kErrOverflow ("Overflow"),
// as the host's currency arithmetic does.
class Currency {
 public:
  static constexpr std::int64_t kScale = 10'000;

  constexpr Currency() = default;
  static constexpr Currency FromTicks(std::int64_t ticks) { return Currency(ticks); }
  static Currency FromWhole(std::int64_t units);
  // Rounds to four decimals, halves to even, as the host converts to currency.
  static Currency FromDouble(double value);

  // Parses a plain decimal such as "-1234.5" or "1234.5678" (no grouping, no
  // symbol; further decimals round to four, halves to even). Locales build on
  // this for their formats.
  static std::optional<Currency> ParsePlain(std::string_view text);

  constexpr std::int64_t ticks() const { return ticks_; }
  double ToDouble() const { return static_cast<double>(ticks_) / kScale; }
  // "-1234.5": plain decimal, no grouping, trailing zeros dropped.
  std::string ToPlainString() const;
  // Rounds to `decimals` (0-4) places, halves away from zero, as formats do.
  Currency RoundedTo(int decimals) const;

  Currency operator+(Currency other) const;
  Currency operator-(Currency other) const;
  Currency operator-() const;
  Currency operator*(std::int64_t factor) const;
  // Division by a whole number, rounded to four decimals (halves to even).
  Currency operator/(std::int64_t divisor) const;
  Currency& operator+=(Currency other) { return *this = *this + other; }
  Currency& operator-=(Currency other) { return *this = *this - other; }

  constexpr auto operator<=>(const Currency&) const = default;

 private:
  constexpr explicit Currency(std::int64_t ticks) : ticks_(ticks) {}
  std::int64_t ticks_ = 0;
};

}  // namespace sumora::base
