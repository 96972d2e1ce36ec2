// Budget files through smBudget::Load in both stand-in locales, then budget
// questions about the accounts and classes that loaded.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "addin/company/smBudget.h"
#include "base/AppError.h"
#include "base/StandardLocale.h"

namespace {

void Ask(const sumora::company::smBudget& budget, const sumora::company::BudgetLine& line) {
  for (const std::string& classCode : {std::string(), line.className, line.className + ":"}) {
    try {
      (void)budget.GLBudget(line.account, line.startDate, line.startDate.AddDays(400), classCode);
    } catch (const sumora::base::AppError&) {
      // Overflow of a total is a reported failure, not a fault.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const auto* locale : {&sumora::base::UsEnglishLocale(), &sumora::base::DayFirstLocale()}) {
    sumora::company::smBudget budget;
    std::istringstream in(text);
    budget.Load(in, *locale);
    if (!budget.BudgetValid() && budget.CreatedDate() != sumora::company::kInvalidBudgetFile) {
      std::abort();
    }
    for (std::size_t i = 0; i < budget.LineCount() && i < 8; ++i) {
      sumora::company::BudgetLine line = budget.Line(i);
      if (line.startDate.serial() + 400 <= sumora::base::Date::kMaxSerial) Ask(budget, line);
    }
  }
  return 0;
}
