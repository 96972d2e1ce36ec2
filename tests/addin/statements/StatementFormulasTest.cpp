#include <gtest/gtest.h>

#include "addin/statements/StatementBuilder.h"

namespace sumora::statements {
namespace {

TEST(StatementFormulas, AccountFormulasReadTheHeaderCells) {
  EXPECT_EQ(ActualFormula(9), "=GLActual(Trim(A9),$B$2,$B$3,$A$1,$B$4)");
  EXPECT_EQ(BudgetFormula(12), "=GLBudget(Trim(A12),$B$2,$B$3,$A$1,$B$4)");
  EXPECT_EQ(BalanceFormula(40000), "=GLBalance(Trim(A40000),$B$2,$A$1)");
}

}  // namespace
}  // namespace sumora::statements
