#include "platform/ledger/qbxml/QbxmlRequest.h"

#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/qbxml/XmlHelpers.h"

namespace sumora::ledger::qbxml {
namespace {

constexpr std::string_view kWhat = "Malformed request";

const char* ReportElement(std::int32_t baseReport) {
  return baseReport == kTransactionDetailReport ? "GeneralDetailReportQueryRq"
                                                : "GeneralSummaryReportQueryRq";
}

void AddFilter(pugi::xml_node parent, const char* element, const char* flag,
               const NameFilter& filter) {
  if (filter.names.empty() && !filter.includeChildren) return;
  auto node = parent.append_child(element);
  for (const auto& name : filter.names) AddText(node, "FullName", name);
  AddBool(node, flag, filter.includeChildren);
}

NameFilter ReadFilter(pugi::xml_node node, const char* flag) {
  NameFilter filter;
  for (auto name : node.children("FullName")) filter.names.emplace_back(name.text().get());
  filter.includeChildren = ChildBool(node, flag, false);
  return filter;
}

base::Date ReadDate(pugi::xml_node period, const char* name) {
  auto node = period.child(name);
  if (!node) return base::Date();
  auto date = base::Date::ParseIso(node.text().get());
  if (!date) Malformed(kWhat, std::string(name) + " is not a date: '" + node.text().get() + "'");
  return *date;
}

ReportRequest ReadReport(pugi::xml_node node) {
  ReportRequest request;
  request.baseReport = ChildInt(node, "BaseReport", 0, kWhat);
  request.displayOption = ChildInt(node, "DisplayOption", 0, kWhat);
  request.layoutOption = ChildInt(node, "LayoutOption", 0, kWhat);
  auto period = node.child("ReportPeriod");
  request.fromDate = ReadDate(period, "FromReportDate");
  request.toDate = ReadDate(period, "ToReportDate");
  request.classFilter = ReadFilter(node.child("ReportClassFilter"), "IncludeSubclasses");
  request.accountFilter = ReadFilter(node.child("ReportAccountFilter"), "IncludeSubaccounts");
  request.onlyActiveAccounts = ChildBool(node, "OnlyActiveAccounts", false);
  for (auto column : node.children("IncludeColumn")) {
    request.columns.push_back(ParseInt(column.text().get(), "IncludeColumn", kWhat));
  }
  return request;
}

}  // namespace

std::string WriteReportRequest(const ReportRequest& request) {
  pugi::xml_document document;
  StartDocument(document);
  auto messages = document.append_child("QBXML").append_child("QBXMLMsgsRq");
  messages.append_attribute("onError") = "stopOnError";
  auto node = messages.append_child(ReportElement(request.baseReport));
  AddNumber(node, "BaseReport", request.baseReport);
  AddNumber(node, "DisplayOption", request.displayOption);
  AddNumber(node, "LayoutOption", request.layoutOption);
  auto period = node.append_child("ReportPeriod");
  AddText(period, "FromReportDate", request.fromDate.ToIso());
  AddText(period, "ToReportDate", request.toDate.ToIso());
  AddFilter(node, "ReportAccountFilter", "IncludeSubaccounts", request.accountFilter);
  AddFilter(node, "ReportClassFilter", "IncludeSubclasses", request.classFilter);
  AddBool(node, "OnlyActiveAccounts", request.onlyActiveAccounts);
  for (auto code : request.columns) AddNumber(node, "IncludeColumn", code);
  return ToText(document);
}

std::string WriteListRequest(RequestKind kind) {
  pugi::xml_document document;
  StartDocument(document);
  auto messages = document.append_child("QBXML").append_child("QBXMLMsgsRq");
  messages.append_attribute("onError") = "stopOnError";
  switch (kind) {
    case RequestKind::Accounts:
      messages.append_child("AccountQueryRq");
      break;
    case RequestKind::Classes:
      messages.append_child("ClassQueryRq");
      break;
    case RequestKind::Company:
      messages.append_child("CompanyQueryRq");
      break;
    case RequestKind::Report:
      Malformed(kWhat, "a report request needs its parameters");
  }
  return ToText(document);
}

Request ParseRequest(std::string_view xml) {
  pugi::xml_document document;
  ParseDocument(document, xml, kWhat);
  auto node = MessageNode(document, "QBXMLMsgsRq", kWhat);
  std::string_view name = node.name();
  Request request;
  if (name == "GeneralSummaryReportQueryRq" || name == "GeneralDetailReportQueryRq") {
    request.kind = RequestKind::Report;
    request.report = ReadReport(node);
  } else if (name == "AccountQueryRq") {
    request.kind = RequestKind::Accounts;
  } else if (name == "ClassQueryRq") {
    request.kind = RequestKind::Classes;
  } else if (name == "CompanyQueryRq") {
    request.kind = RequestKind::Company;
  } else {
    Malformed(kWhat, "unknown request " + std::string(name));
  }
  return request;
}

ReportRequest ParseReportRequest(std::string_view xml) {
  auto request = ParseRequest(xml);
  if (request.kind != RequestKind::Report) Malformed(kWhat, "not a report request");
  return request.report;
}

}  // namespace sumora::ledger::qbxml
