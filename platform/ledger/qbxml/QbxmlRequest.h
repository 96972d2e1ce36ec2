#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"

// The request documents the library sends to the program, in qbXML: a report's
// parameters (also the report's serialised form, `GLReport::XMLText`) and the
// account, class and company queries.
namespace sumora::ledger::qbxml {

// A name filter as the report object holds it: the names exactly as added
// (an empty name and a trailing ":" included) and the include-children flag.
struct NameFilter {
  std::vector<std::string> names;
  bool includeChildren = false;
  bool operator==(const NameFilter&) const = default;
};

struct ReportRequest {
  std::int32_t baseReport = 0;
  std::int32_t displayOption = 0;
  std::int32_t layoutOption = 0;
  base::Date fromDate;
  base::Date toDate;
  NameFilter classFilter;
  NameFilter accountFilter;
  bool onlyActiveAccounts = false;
  std::vector<std::int32_t> columns;  // column codes asked for, in order
  bool operator==(const ReportRequest&) const = default;
};

enum class RequestKind { Report, Accounts, Classes, Company };

struct Request {
  RequestKind kind = RequestKind::Report;
  ReportRequest report;  // for RequestKind::Report
};

std::string WriteReportRequest(const ReportRequest& request);
std::string WriteListRequest(RequestKind kind);  // Accounts, Classes or Company

// Reads any request document. A document that is not one raises AppError
// kErrRequestRejected saying what is wrong.
Request ParseRequest(std::string_view xml);
// Reads a report request; anything else raises as above.
ReportRequest ParseReportRequest(std::string_view xml);

}  // namespace sumora::ledger::qbxml
