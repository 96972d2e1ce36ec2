#pragma once

#include <memory>
#include <string>

#include "base/Date.h"
#include "cli/BookFile.h"
#include "cli/SumoraHost.h"

namespace sumora::cli {

// What the Report Tool asks for: a Profit & Loss over a period (optionally for
// one class, with a budget column) or a Balance Sheet as of a date, for one
// configured company, on a named sheet or a new one.
struct StatementRequest {
  std::string company;
  bool balanceSheet = false;
  base::Date from;        // Profit & Loss only
  base::Date to;          // the end of the period, or the Balance Sheet's date
  std::string className;  // full name; Profit & Loss only
  bool subClasses = false;
  bool budget = false;
  bool activeOnly = false;
  std::string sheet;  // empty: a new sheet
};

// Fetches the report as the Report Tool does (the company's file made the
// open one, then the company's report query, or a report of active accounts
// only) and builds the formula statement from it, recalculated. Returns the
// sheet. Failures are AppError with a one-line description.
std::shared_ptr<excel::Worksheet> BuildStatement(SumoraHost& host, BookFile& book,
                                                 const StatementRequest& request);

}  // namespace sumora::cli
