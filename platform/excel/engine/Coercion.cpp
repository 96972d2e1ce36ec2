#include "platform/excel/engine/Coercion.h"

#include <cmath>

#include "base/Text.h"

namespace sumora::excel::engine {
namespace {

enum class Rank { Number = 0, Text = 1, Bool = 2 };

Rank RankOf(const base::Variant& value) {
  if (value.IsText()) return Rank::Text;
  if (value.IsBool()) return Rank::Bool;
  return Rank::Number;
}

// An empty operand takes the other operand's kind.
base::Variant EmptyLike(const base::Variant& other) {
  if (other.IsText()) return std::string();
  if (other.IsBool()) return false;
  return 0.0;
}

int CompareTexts(const std::string& a, const std::string& b) {
  std::string upperA = base::ToUpperAscii(a), upperB = base::ToUpperAscii(b);
  return upperA < upperB ? -1 : (upperA == upperB ? 0 : 1);
}

}  // namespace

NumberOrError ToNumber(const base::Variant& value, const LocaleInfo& locale) {
  if (value.IsError()) return {0, value.AsError()};
  if (value.IsEmpty()) return {0, std::nullopt};
  if (value.IsBool()) return {value.AsBool() ? 1.0 : 0.0, std::nullopt};
  if (value.IsText()) {
    if (auto number = locale.locale().ToNumber(value.AsText())) return {*number, std::nullopt};
    if (auto date = locale.locale().ToDate(value.AsText())) {
      return {static_cast<double>(date->serial()), std::nullopt};
    }
    return {0, base::ErrorValue::Value};
  }
  return {value.NumericValue(), std::nullopt};
}

std::string ToText(const base::Variant& value, const LocaleInfo& locale) {
  if (value.IsText()) return value.AsText();
  if (value.IsEmpty()) return {};
  if (value.IsBool()) return value.AsBool() ? "TRUE" : "FALSE";
  if (value.IsError()) return std::string(base::ErrorValueText(value.AsError()));
  return locale.locale().GeneralText(value.NumericValue());
}

std::optional<bool> ToBool(const base::Variant& value) {
  if (value.IsBool()) return value.AsBool();
  if (value.IsEmpty()) return false;
  if (value.IsText()) {
    if (base::EqualsIgnoreCase(value.AsText(), "TRUE")) return true;
    if (base::EqualsIgnoreCase(value.AsText(), "FALSE")) return false;
    return std::nullopt;
  }
  if (value.IsNumeric()) return value.NumericValue() != 0;
  return std::nullopt;
}

int Compare(const base::Variant& a, const base::Variant& b) {
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsEmpty()) return Compare(EmptyLike(b), b);
  if (b.IsEmpty()) return Compare(a, EmptyLike(a));
  Rank rankA = RankOf(a), rankB = RankOf(b);
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  if (rankA == Rank::Text) return CompareTexts(a.AsText(), b.AsText());
  if (rankA == Rank::Bool) return static_cast<int>(a.AsBool()) - static_cast<int>(b.AsBool());
  double x = a.NumericValue(), y = b.NumericValue();
  return x < y ? -1 : (x > y ? 1 : 0);
}

base::Variant NumberResult(double value) {
  if (!std::isfinite(value)) return base::ErrorValue::Num;
  return value;
}

}  // namespace sumora::excel::engine
