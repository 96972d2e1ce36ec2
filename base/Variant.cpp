#include "base/Variant.h"

namespace sumora::base {

std::string_view ErrorValueText(ErrorValue error) {
  switch (error) {
    case ErrorValue::Null: return "#NULL!";
    case ErrorValue::Div0: return "#DIV/0!";
    case ErrorValue::Value: return "#VALUE!";
    case ErrorValue::Ref: return "#REF!";
    case ErrorValue::Name: return "#NAME?";
    case ErrorValue::Num: return "#NUM!";
    case ErrorValue::NA: return "#N/A";
  }
  return "#VALUE!";
}

double Variant::NumericValue() const {
  if (IsDouble()) return AsDouble();
  if (IsCurrency()) return AsCurrency().ToDouble();
  if (IsDate()) return AsDate().serial();
  return 0.0;
}

}  // namespace sumora::base
