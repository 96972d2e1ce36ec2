#include "platform/ledger/GLReport.h"

#include "platform/ledger/QBConnection.h"
#include "platform/ledger/detail/ConnectionCore.h"
#include "platform/ledger/qbxml/QbxmlRequest.h"
#include "platform/ledger/qbxml/QbxmlResponse.h"

namespace sumora::ledger {
namespace {

std::deque<ReportColumn> ToColumns(std::vector<qbxml::ColumnDesc>& descs) {
  std::deque<ReportColumn> columns;
  for (auto& desc : descs) {
    columns.emplace_back(desc.colId, desc.code, desc.colType, std::move(desc.titleLines),
                         std::move(desc.label));
  }
  return columns;
}

std::vector<ReportRow> ToRows(std::vector<qbxml::RowData>& data) {
  std::vector<ReportRow> rows;
  rows.reserve(data.size());
  for (auto& entry : data) {
    auto& row = rows.emplace_back(entry.kind, entry.level, std::move(entry.account),
                                  std::move(entry.label));
    for (auto& cell : entry.cells)
      row.Cells().Append(ReportCell(cell.colId, std::move(cell.value)));
  }
  return rows;
}

}  // namespace

GLReport::GLReport(const QBConnection& connection) : core_(connection.core_) {}

void GLReport::Refresh() {
  auto answer = qbxml::ParseReportResponse(core_->Exchange(XMLText()));
  title_ = std::move(answer.title);
  subtitle_ = std::move(answer.subtitle);
  subtitle2_ = std::move(answer.subtitle2);
  columns_.ReplaceColumns(ToColumns(answer.columns));
  rows_.Replace(ToRows(answer.rows));
}

std::string GLReport::XMLText() const {
  qbxml::ReportRequest request;
  request.baseReport = baseReport_;
  request.displayOption = displayOption_;
  request.layoutOption = layoutOption_;
  request.fromDate = fromDate_;
  request.toDate = toDate_;
  request.classFilter = {filters_.ClassFilter().Names().names(),
                         filters_.ClassFilter().IncludeSubClasses()};
  request.accountFilter = {filters_.AccountFilter().Names().names(),
                           filters_.AccountFilter().IncludeSubAccounts()};
  request.onlyActiveAccounts = onlyActiveAccounts_;
  request.columns = columns_.RequestedCodes();
  return qbxml::WriteReportRequest(request);
}

void GLReport::LoadFromXML(std::string_view text) {
  auto request = qbxml::ParseReportRequest(text);
  baseReport_ = request.baseReport;
  displayOption_ = request.displayOption;
  layoutOption_ = request.layoutOption;
  fromDate_ = request.fromDate;
  toDate_ = request.toDate;
  filters_.ClassFilter().Names().Assign(std::move(request.classFilter.names));
  filters_.ClassFilter().SetIncludeSubClasses(request.classFilter.includeChildren);
  filters_.AccountFilter().Names().Assign(std::move(request.accountFilter.names));
  filters_.AccountFilter().SetIncludeSubAccounts(request.accountFilter.includeChildren);
  onlyActiveAccounts_ = request.onlyActiveAccounts;
  title_.clear();
  subtitle_.clear();
  subtitle2_.clear();
  columns_.ResetToCodes(request.columns);
  rows_.Replace({});
}

}  // namespace sumora::ledger
