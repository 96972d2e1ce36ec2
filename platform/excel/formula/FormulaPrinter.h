#pragma once

#include <cstdint>
#include <string>

#include "platform/excel/formula/Formula.h"

namespace sumora::excel::formula {

// The formula's text after its "=", as it was written (parentheses, number
// literals, letter case of names and functions kept; blanks between tokens
// dropped). Sheet names come from Formula::sheets, quoted where needed.
std::string PrintFormula(const Formula& formula);

// Moves the relative parts of every reference as copying the formula by
// `rows` and `columns` would; a reference pushed off the sheet becomes #REF!.
void ShiftFormula(Formula& formula, std::int32_t rows, std::int32_t columns);

}  // namespace sumora::excel::formula
