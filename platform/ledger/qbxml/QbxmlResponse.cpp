#include "platform/ledger/qbxml/QbxmlResponse.h"

#include <array>

#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/qbxml/XmlHelpers.h"

namespace sumora::ledger::qbxml {
namespace {

constexpr std::string_view kWhat = "Malformed response";

struct RowElement {
  std::int16_t kind;
  const char* name;
};
constexpr std::array<RowElement, 4> kRowElements = {{{kHeadingRow, "TextRow"},
                                                     {kDataRow, "DataRow"},
                                                     {kTotalRow, "TotalRow"},
                                                     {kSubtotalRow, "SubtotalRow"}}};

const char* ResponseElement(const Request& request) {
  switch (request.kind) {
    case RequestKind::Accounts:
      return "AccountQueryRs";
    case RequestKind::Classes:
      return "ClassQueryRs";
    case RequestKind::Company:
      return "CompanyQueryRs";
    case RequestKind::Report:
      break;
  }
  return request.report.baseReport == kTransactionDetailReport ? "GeneralDetailReportQueryRs"
                                                               : "GeneralSummaryReportQueryRs";
}

pugi::xml_node StartResponse(pugi::xml_document& document, const char* element, int statusCode,
                             std::string_view message) {
  StartDocument(document);
  auto node = document.append_child("QBXML").append_child("QBXMLMsgsRs").append_child(element);
  node.append_attribute("statusCode") = statusCode;
  node.append_attribute("statusSeverity") = statusCode == 0 ? "Info" : "Error";
  node.append_attribute("statusMessage") = std::string(message).c_str();
  return node;
}

// The response's message element, after its status has been checked.
pugi::xml_node OpenResponse(const pugi::xml_document& document, std::string_view expected) {
  auto node = MessageNode(document, "QBXMLMsgsRs", kWhat);
  if (AttrInt(node, "statusCode", 0, kWhat) != 0) {
    throw LedgerError(kErrRequestRejected, node.attribute("statusMessage").value());
  }
  std::string_view name = node.name();
  if (name != expected &&
      !(expected == "GeneralSummaryReportQueryRs" && name == "GeneralDetailReportQueryRs")) {
    Malformed(kWhat, "expected " + std::string(expected) + ", found " + std::string(name));
  }
  return node;
}

void WriteColumn(pugi::xml_node ret, const ColumnDesc& column) {
  auto node = ret.append_child("ColDesc");
  node.append_attribute("colID") = column.colId;
  node.append_attribute("code") = column.code;
  node.append_attribute("colType") = column.colType;
  node.append_attribute("label") = column.label.c_str();
  int line = 0;
  for (const auto& title : column.titleLines) {
    auto titleNode = node.append_child("ColTitle");
    titleNode.append_attribute("titleRow") = ++line;
    titleNode.append_attribute("value") = title.c_str();
  }
}

void WriteRow(pugi::xml_node data, const RowData& row, int number) {
  const char* element = "DataRow";
  for (const auto& candidate : kRowElements) {
    if (candidate.kind == row.kind) element = candidate.name;
  }
  auto node = data.append_child(element);
  node.append_attribute("rowNumber") = number;
  node.append_attribute("level") = row.level;
  if (row.kind == kHeadingRow) node.append_attribute("value") = row.label.c_str();
  if (!row.account.empty()) {
    auto rowData = node.append_child("RowData");
    rowData.append_attribute("rowType") = "account";
    rowData.append_attribute("value") = row.account.c_str();
  }
  for (const auto& cell : row.cells) {
    auto cellNode = node.append_child("ColData");
    cellNode.append_attribute("colID") = cell.colId;
    cellNode.append_attribute("value") = cell.value.c_str();
  }
}

ColumnDesc ReadColumn(pugi::xml_node node) {
  ColumnDesc column;
  column.colId = AttrInt(node, "colID", 0, kWhat);
  column.code = AttrInt(node, "code", 0, kWhat);
  column.colType = Narrow16(AttrInt(node, "colType", 0, kWhat), kWhat);
  column.label = node.attribute("label").value();
  for (auto title : node.children("ColTitle"))
    column.titleLines.emplace_back(title.attribute("value").value());
  return column;
}

RowData ReadRow(pugi::xml_node node) {
  RowData row;
  std::string_view name = node.name();
  for (const auto& candidate : kRowElements) {
    if (name == candidate.name) row.kind = candidate.kind;
  }
  if (row.kind == 0) Malformed(kWhat, "unknown row " + std::string(name));
  row.level = Narrow16(AttrInt(node, "level", 0, kWhat), kWhat);
  row.account = node.child("RowData").attribute("value").value();
  for (auto cell : node.children("ColData")) {
    row.cells.push_back({AttrInt(cell, "colID", 0, kWhat), cell.attribute("value").value()});
  }
  if (row.kind == kHeadingRow) {
    row.label = node.attribute("value").value();
  } else if (!row.cells.empty()) {
    row.label = row.cells.front().value;
  }
  return row;
}

}  // namespace

std::string WriteReportResponse(std::int32_t baseReport, const ReportData& report) {
  Request request;
  request.report.baseReport = baseReport;
  pugi::xml_document document;
  auto rs = StartResponse(document, ResponseElement(request), 0, "Status OK");
  auto ret = rs.append_child("ReportRet");
  AddText(ret, "ReportTitle", report.title);
  AddText(ret, "ReportSubtitle", report.subtitle);
  AddText(ret, "ReportSubtitle2", report.subtitle2);
  AddNumber(ret, "NumRows", static_cast<std::int64_t>(report.rows.size()));
  AddNumber(ret, "NumColumns", static_cast<std::int64_t>(report.columns.size()));
  for (const auto& column : report.columns) WriteColumn(ret, column);
  auto data = ret.append_child("ReportData");
  int number = 0;
  for (const auto& row : report.rows) WriteRow(data, row, ++number);
  return ToText(document);
}

std::string WriteAccountsResponse(const std::vector<AccountData>& accounts) {
  pugi::xml_document document;
  auto rs = StartResponse(document, "AccountQueryRs", 0, "Status OK");
  for (const auto& account : accounts) {
    auto ret = rs.append_child("AccountRet");
    AddText(ret, "FullName", account.fullName);
    AddText(ret, "Name", account.name);
    AddText(ret, "AccountNumber", account.number);
    AddText(ret, "Desc", account.description);
    AddNumber(ret, "AccountType", account.type);
    AddNumber(ret, "Sublevel", account.level);
    AddBool(ret, "IsActive", account.active);
  }
  return ToText(document);
}

std::string WriteClassesResponse(const std::vector<ClassData>& classes) {
  pugi::xml_document document;
  auto rs = StartResponse(document, "ClassQueryRs", 0, "Status OK");
  for (const auto& entry : classes) {
    auto ret = rs.append_child("ClassRet");
    AddText(ret, "FullName", entry.fullName);
    AddText(ret, "Name", entry.name);
    AddNumber(ret, "Sublevel", entry.level);
    AddBool(ret, "IsActive", entry.active);
  }
  return ToText(document);
}

std::string WriteCompanyResponse(const CompanyInfo& company) {
  pugi::xml_document document;
  auto rs = StartResponse(document, "CompanyQueryRs", 0, "Status OK");
  auto ret = rs.append_child("CompanyRet");
  AddText(ret, "CompanyName", company.name);
  AddBool(ret, "IsSampleCompany", company.isSample);
  return ToText(document);
}

std::string WriteErrorResponse(const Request& request, int statusCode, std::string_view message) {
  pugi::xml_document document;
  StartResponse(document, ResponseElement(request), statusCode, message);
  return ToText(document);
}

ReportData ParseReportResponse(std::string_view xml) {
  pugi::xml_document document;
  ParseDocument(document, xml, kWhat);
  auto ret = OpenResponse(document, "GeneralSummaryReportQueryRs").child("ReportRet");
  if (!ret) Malformed(kWhat, "no ReportRet");
  ReportData report;
  report.title = ret.child("ReportTitle").text().get();
  report.subtitle = ret.child("ReportSubtitle").text().get();
  report.subtitle2 = ret.child("ReportSubtitle2").text().get();
  for (auto column : ret.children("ColDesc")) report.columns.push_back(ReadColumn(column));
  for (auto row : ret.child("ReportData").children()) {
    if (row.type() == pugi::node_element) report.rows.push_back(ReadRow(row));
  }
  return report;
}

std::vector<AccountData> ParseAccountsResponse(std::string_view xml) {
  pugi::xml_document document;
  ParseDocument(document, xml, kWhat);
  std::vector<AccountData> accounts;
  for (auto ret : OpenResponse(document, "AccountQueryRs").children("AccountRet")) {
    AccountData account;
    account.fullName = ret.child("FullName").text().get();
    account.name = ret.child("Name").text().get();
    account.number = ret.child("AccountNumber").text().get();
    account.description = ret.child("Desc").text().get();
    account.type = Narrow16(ChildInt(ret, "AccountType", 0, kWhat), kWhat);
    account.level = Narrow16(ChildInt(ret, "Sublevel", 0, kWhat), kWhat);
    account.active = ChildBool(ret, "IsActive", true);
    accounts.push_back(std::move(account));
  }
  return accounts;
}

std::vector<ClassData> ParseClassesResponse(std::string_view xml) {
  pugi::xml_document document;
  ParseDocument(document, xml, kWhat);
  std::vector<ClassData> classes;
  for (auto ret : OpenResponse(document, "ClassQueryRs").children("ClassRet")) {
    ClassData entry;
    entry.fullName = ret.child("FullName").text().get();
    entry.name = ret.child("Name").text().get();
    entry.level = Narrow16(ChildInt(ret, "Sublevel", 0, kWhat), kWhat);
    entry.active = ChildBool(ret, "IsActive", true);
    classes.push_back(std::move(entry));
  }
  return classes;
}

CompanyInfo ParseCompanyResponse(std::string_view xml) {
  pugi::xml_document document;
  ParseDocument(document, xml, kWhat);
  auto ret = OpenResponse(document, "CompanyQueryRs").child("CompanyRet");
  if (!ret) Malformed(kWhat, "no CompanyRet");
  return {ret.child("CompanyName").text().get(), ChildBool(ret, "IsSampleCompany", false)};
}

}  // namespace sumora::ledger::qbxml
