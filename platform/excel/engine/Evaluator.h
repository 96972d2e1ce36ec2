#pragma once

#include <cstdint>

#include "base/Variant.h"
#include "platform/excel/engine/CellStore.h"

namespace sumora::excel::engine {

class EngineCore;
class EngineWorksheet;

// Computes the value of one formula cell from the current values of the
// cells it reads, as the host computes it: error values propagate, an empty
// result is 0, a reference in a one-value place takes the cell in the
// formula's row or column, unknown functions and names give #NAME?.
class Evaluator {
 public:
  explicit Evaluator(EngineCore& core) : core_(core) {}

  base::Variant Evaluate(const EngineWorksheet& sheet, std::int32_t row, std::int32_t column,
                         const FormulaCell& formula);

 private:
  EngineCore& core_;
};

// Refuses (AppError 1004) a formula that calls a built-in function with too
// few or too many arguments, as the host refuses it when it is entered.
void CheckFunctionArguments(const formula::Formula& formula);

}  // namespace sumora::excel::engine
