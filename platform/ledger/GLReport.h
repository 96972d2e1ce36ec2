#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "platform/ledger/ReportColumn.h"
#include "platform/ledger/ReportFilters.h"
#include "platform/ledger/ReportRow.h"

namespace sumora::ledger {

namespace detail {
class ConnectionCore;
}
class QBConnection;

// One report: its parameters, and after `Refresh` the program's answer (title,
// subtitles, columns, rows). Reports: kBalanceSheetReport (39, as of ToDate),
// kProfitAndLossReport (52), kTransactionDetailReport (88, the columns added by
// code) and kTrialBalanceReport (89, as of ToDate). `DisplayOption` and
// `LayoutOption` are carried to the program, which accepts any value.
class GLReport {
 public:
  // The report runs on this connection (shared: the report may outlive it).
  explicit GLReport(const QBConnection& connection);

  std::int32_t BaseReport() const { return baseReport_; }
  void SetBaseReport(std::int32_t code) { baseReport_ = code; }
  std::int32_t DisplayOption() const { return displayOption_; }
  void SetDisplayOption(std::int32_t option) { displayOption_ = option; }
  std::int32_t LayoutOption() const { return layoutOption_; }
  void SetLayoutOption(std::int32_t option) { layoutOption_ = option; }
  base::Date FromDate() const { return fromDate_; }
  void SetFromDate(base::Date date) { fromDate_ = date; }
  base::Date ToDate() const { return toDate_; }
  void SetToDate(base::Date date) { toDate_ = date; }
  ReportFilters& Filters() { return filters_; }
  const ReportFilters& Filters() const { return filters_; }
  // Leave out accounts whose amounts are all zero. A request parameter: set
  // after a run it takes effect at the next `Refresh`.
  bool OnlyActiveAccounts() const { return onlyActiveAccounts_; }
  void SetOnlyActiveAccounts(bool only) { onlyActiveAccounts_ = only; }

  // Runs the report on the file the connection has open and replaces title,
  // columns and rows with the answer. Fails with kErrNoCompanyFileOpen when no
  // file is open, kErrRequestRejected when the program refuses the parameters
  // (an unknown report or class, a start after the end), and the program's
  // connection errors.
  void Refresh();

  const std::string& Title() const { return title_; }
  const std::string& Subtitle() const { return subtitle_; }
  const std::string& Subtitle2() const { return subtitle2_; }
  ReportColumns& Columns() { return columns_; }
  const ReportColumns& Columns() const { return columns_; }
  ReportRows& Rows() { return rows_; }
  const ReportRows& Rows() const { return rows_; }

  // The report's parameters as a qbXML request: a few hundred characters,
  // whatever the size of the answer.
  std::string XMLText() const;
  // Takes the parameters of an XMLText; the report then holds no answer until
  // `Refresh`. Raises AppError kErrRequestRejected for a text that is not one.
  void LoadFromXML(std::string_view text);

 private:
  std::shared_ptr<detail::ConnectionCore> core_;
  std::int32_t baseReport_ = 0;
  std::int32_t displayOption_ = 0;
  std::int32_t layoutOption_ = 0;
  base::Date fromDate_;
  base::Date toDate_;
  ReportFilters filters_;
  bool onlyActiveAccounts_ = false;
  std::string title_;
  std::string subtitle_;
  std::string subtitle2_;
  ReportColumns columns_;
  ReportRows rows_;
};

}  // namespace sumora::ledger
