// Company files through the IIF reader and, when one reads, through every
// report over its whole date range, with and without a class filter.
#include <cstdint>
#include <string_view>

#include "base/AppError.h"
#include "base/Date.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/sim/IifReader.h"
#include "platform/ledger/sim/ReportEngine.h"

using namespace sumora::ledger;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sim::CompanyFile company;
  try {
    company = sim::ParseIifCompany(text, "fuzz.iif");
  } catch (const sumora::base::AppError&) {
    return 0;
  }
  qbxml::ReportRequest request;
  auto first = company.splits.size() ? company.splits.date.front() : 41275;
  auto last = company.splits.size() ? company.splits.date.back() : 41639;
  request.fromDate = sumora::base::Date::FromSerial(first);
  request.toDate = sumora::base::Date::FromSerial(last);
  for (bool filtered : {false, true}) {
    if (filtered && !company.classes.empty()) {
      request.classFilter = {{company.classes.front().fullName}, true};
      request.onlyActiveAccounts = true;
    }
    for (auto report : {kProfitAndLossReport, kBalanceSheetReport, kTrialBalanceReport,
                        kTransactionDetailReport}) {
      request.baseReport = report;
      try {
        (void)sim::RunReport(company, request);
      } catch (const sumora::base::AppError&) {
        // An overflowing total is reported, not a crash.
      }
    }
  }
  return 0;
}
