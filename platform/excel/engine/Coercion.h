#pragma once

#include <optional>
#include <string>

#include "base/Variant.h"
#include "platform/excel/engine/LocaleInfo.h"

// Conversions of values inside formulas, as the host makes them.
namespace sumora::excel::engine {

struct NumberOrError {
  double number = 0;
  std::optional<base::ErrorValue> error;
};

// Empty is 0, TRUE 1, a date its serial day; a text converts through the
// locale (as number, currency amount or date) or gives #VALUE!; an error
// value stays that error.
NumberOrError ToNumber(const base::Variant& value, const LocaleInfo& locale);

// The text of a value for & and the text functions: a number in general
// format, a date as its serial number, TRUE/FALSE. Error values are the
// caller's to stop on.
std::string ToText(const base::Variant& value, const LocaleInfo& locale);

// A condition: numbers are true when not 0, texts "TRUE"/"FALSE"; nothing
// for any other text.
std::optional<bool> ToBool(const base::Variant& value);

// The host's ordering for comparisons: numbers before texts before
// Booleans, texts without regard to case, an empty cell as 0, "" or FALSE to
// match the other side. Negative, zero or positive.
int Compare(const base::Variant& a, const base::Variant& b);

// A computed number, or #NUM! when it is not finite.
base::Variant NumberResult(double value);

}  // namespace sumora::excel::engine
