#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ledger/qbxml/QbxmlRequest.h"

// The response documents the program answers with, in qbXML: a report (title,
// subtitles, column descriptions and rows of the four kinds), the account and
// class lists and the company record. Every response carries a status; a
// non-zero status is read back as AppError kErrRequestRejected with its message.
namespace sumora::ledger::qbxml {

struct ColumnDesc {
  std::int32_t colId = 0;
  std::int32_t code = 0;
  std::int16_t colType = 0;
  std::vector<std::string> titleLines;
  std::string label;
  bool operator==(const ColumnDesc&) const = default;
};

struct CellData {
  std::int32_t colId = 0;
  std::string value;
  bool operator==(const CellData&) const = default;
};

struct RowData {
  std::int16_t kind = 0;
  std::int16_t level = 0;
  std::string account;  // row account text, empty on rows of no account
  std::string label;    // heading text; the first cell's value on other rows
  std::vector<CellData> cells;
  bool operator==(const RowData&) const = default;
};

struct ReportData {
  std::string title;
  std::string subtitle;
  std::string subtitle2;
  std::vector<ColumnDesc> columns;
  std::vector<RowData> rows;
  bool operator==(const ReportData&) const = default;
};

struct AccountData {
  std::string fullName;
  std::string name;
  std::string number;
  std::string description;
  std::int16_t type = 0;
  std::int16_t level = 0;
  bool active = true;
};

struct ClassData {
  std::string fullName;
  std::string name;
  std::int16_t level = 0;
  bool active = true;
};

struct CompanyInfo {
  std::string name;
  bool isSample = false;
};

std::string WriteReportResponse(std::int32_t baseReport, const ReportData& report);
std::string WriteAccountsResponse(const std::vector<AccountData>& accounts);
std::string WriteClassesResponse(const std::vector<ClassData>& classes);
std::string WriteCompanyResponse(const CompanyInfo& company);
// A response of the request's kind that carries only a failed status.
std::string WriteErrorResponse(const Request& request, int statusCode, std::string_view message);

ReportData ParseReportResponse(std::string_view xml);
std::vector<AccountData> ParseAccountsResponse(std::string_view xml);
std::vector<ClassData> ParseClassesResponse(std::string_view xml);
CompanyInfo ParseCompanyResponse(std::string_view xml);

}  // namespace sumora::ledger::qbxml
