#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Date.h"
#include "cli/BookFile.h"
#include "cli/SumoraHost.h"

namespace sumora::cli {

// A report to run on the company file open in the accounting program and the
// sheets it goes to.
struct ImportRequest {
  std::int32_t baseReport = 0;
  std::optional<base::Date> from;  // default: the first of the end date's year
  std::optional<base::Date> to;    // default: today
  std::string classCode;           // a trailing ":" takes the sub-classes too
  std::string dataSheet;
  std::string linkedSheet;  // empty: none
};

// Opens the company file the program has open, runs the report, writes it to
// the data sheet (and the linked sheet) with the report writer, and closes
// the connection again, as the report import does. Sheets that are missing
// are added after the last one. Returns the number of report rows written.
std::int32_t ImportReport(SumoraHost& host, BookFile& book, const ImportRequest& request);

// The eight columns of a transaction-detail report, by code, in order.
inline constexpr std::int32_t kTransactionDetailColumns[] = {58, 16, 27, 51, 17, 14, 87, 31};

}  // namespace sumora::cli
