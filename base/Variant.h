#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "base/Currency.h"
#include "base/Date.h"

namespace sumora::base {

// The spreadsheet's error values, as cells show them.
enum class ErrorValue { Null, Div0, Value, Ref, Name, Num, NA };

std::string_view ErrorValueText(ErrorValue error);  // "#VALUE!", "#NAME?", ...

struct Empty {
  constexpr bool operator==(const Empty&) const = default;
};

// A cell value, function argument or function result: empty, Boolean, number,
// currency, date, text or error value.
class Variant {
 public:
  using Storage = std::variant<Empty, bool, double, Currency, Date, std::string, ErrorValue>;

  Variant() = default;
  Variant(Empty) {}
  Variant(bool value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(int value) : value_(static_cast<double>(value)) {}
  Variant(Currency value) : value_(value) {}
  Variant(Date value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::string(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(ErrorValue value) : value_(value) {}

  bool IsEmpty() const { return std::holds_alternative<Empty>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsDouble() const { return std::holds_alternative<double>(value_); }
  bool IsCurrency() const { return std::holds_alternative<Currency>(value_); }
  bool IsDate() const { return std::holds_alternative<Date>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsError() const { return std::holds_alternative<ErrorValue>(value_); }
  // Number, currency or date: the kinds that take part in arithmetic.
  bool IsNumeric() const { return IsDouble() || IsCurrency() || IsDate(); }

  bool AsBool() const { return std::get<bool>(value_); }
  double AsDouble() const { return std::get<double>(value_); }
  Currency AsCurrency() const { return std::get<Currency>(value_); }
  Date AsDate() const { return std::get<Date>(value_); }
  const std::string& AsText() const { return std::get<std::string>(value_); }
  ErrorValue AsError() const { return std::get<ErrorValue>(value_); }
  // The numeric value of a number, currency or date (its serial day).
  double NumericValue() const;

  const Storage& storage() const { return value_; }
  bool operator==(const Variant&) const = default;

 private:
  Storage value_;
};

}  // namespace sumora::base
