#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/Date.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/ledger/sim/QuickBooksControl.h"
#include "platform/ledger/sim/SimulatedQuickBooks.h"
#include "tests/support/TempFolder.h"

namespace sumora::ledger::test {

inline std::string SampleFile(const std::string& name) {
  return std::string(SUMORA_SOURCE_DIR) + "/data/sample/" + name;
}

inline base::Date Ymd(int y, int m, int d) {
  return base::Date::FromYmd(y, m, d);
}

// A user's data folder with the simulated program behind a fresh context.
class SimulatedLedger {
 public:
  SimulatedLedger()
      : backend(sim::MakeSimulatedBackend(folder.str())),
        context(backend, folder.str()),
        control(folder.path()) {}

  QBConnection& connection() { return context.Connection(); }
  void Open(const std::string& path) {
    connection().OpenCompanyFile("", "Sumora", 2, "0060851953", path);
  }

  std::string WriteFile(const std::string& name, const std::string& text) {
    auto path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  GLReport Run(std::int32_t baseReport, base::Date from, base::Date to) {
    GLReport report(connection());
    report.SetBaseReport(baseReport);
    report.SetDisplayOption(25);
    report.SetLayoutOption(3);
    report.SetFromDate(from);
    report.SetToDate(to);
    report.Refresh();
    return report;
  }

  sumora::test::TempFolder folder;
  std::shared_ptr<sim::SimulatedQuickBooks> backend;
  LedgerContext context;
  sim::QuickBooksControl control;
};

// The amount of a row's second cell.
inline base::Currency Amount(const ReportRow& row) {
  for (const auto& cell : row.Cells()) {
    if (cell.ColID() == 2) return *base::Currency::ParsePlain(cell.Value());
  }
  return {};
}

// A row as text for comparing whole layouts: "kind level label [account] amount".
inline std::string Describe(const ReportRow& row) {
  std::string text =
      std::to_string(row.RowKind()) + " " + std::to_string(row.Level()) + " " + row.Label();
  if (!row.RowAccount().empty()) text += " {" + row.RowAccount() + "}";
  for (const auto& cell : row.Cells()) {
    if (cell.ColID() > 1) text += " " + cell.Value();
  }
  return text;
}

inline std::vector<std::string> Describe(const GLReport& report) {
  std::vector<std::string> rows;
  for (const auto& row : report.Rows()) rows.push_back(Describe(row));
  return rows;
}

// The first row with this label, or nothing.
inline const ReportRow* FindRow(const GLReport& report, const std::string& label) {
  for (const auto& row : report.Rows()) {
    if (row.Label() == label) return &row;
  }
  return nullptr;
}

}  // namespace sumora::ledger::test
