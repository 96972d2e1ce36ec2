#pragma once

#include <string>

namespace sumora::excel::engine {

// A number as decimal digits, rounded the way the host rounds for display
// and for ROUND: on its 15 significant digits, halves away from zero.
struct DecimalText {
  bool negative = false;
  std::string whole;     // "0" when the value is below one
  std::string fraction;  // exactly the requested number of digits
};

// Rounds |value| to `decimals` places (0..30).
DecimalText ToDecimal(double value, int decimals);

// ROUND(value, digits): digits may be negative (round to tens, hundreds...).
double RoundHalfAwayFromZero(double value, int digits);

}  // namespace sumora::excel::engine
