// Reports of any shape through the statement builder and the report writer
// on the in-memory spreadsheet: odd kinds, levels, column numbers, texts and
// sheet names may fail with an error, never crash.
//
// Input: a flags byte (budget column, balance sheet, linked sheet, transaction
// detail), a sheet-name length and its bytes, a column count with a type byte
// per column, then rows of (kind, level, cell count, per cell: column number,
// text length, text bytes).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "addin/reports/ReportNames.h"
#include "addin/reports/ReportSheetWriter.h"
#include "addin/statements/StatementBuilder.h"
#include "base/AppError.h"
#include "base/StandardLocale.h"
#include "platform/excel/engine/ExcelEngine.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerBackend.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/QBConnection.h"
#include "platform/registry/MemoryRegistry.h"

namespace {

namespace ledger = sumora::ledger;

// A backend that is never asked anything: the reports here are made by hand.
class NoBackend final : public ledger::LedgerBackend {
 public:
  ledger::OpenedFile OpenCompanyFile(const ledger::OpenFileRequest&) override { throw Refused(); }
  void CloseCompanyFile(std::uint64_t) override {}
  std::string ProcessRequest(std::uint64_t, const std::string&) override { throw Refused(); }
  float QBVersion() override { return 13.0f; }

 private:
  static sumora::base::AppError Refused() {
    return sumora::base::AppError(5, "fuzz", "no program");
  }
};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Text(std::size_t length) {
    std::string text;
    while (length-- > 0 && More()) text += static_cast<char>(Byte());
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

const std::int16_t kTypes[] = {ledger::kTextColumn, ledger::kNumberColumn, ledger::kAmountColumn,
                               ledger::kDateColumn, 0};

void ReadReport(Input& in, ledger::GLReport& report) {
  std::deque<ledger::ReportColumn> columns;
  int count = in.Byte() % 6;
  for (int id = 1; id <= count; ++id) {
    std::int16_t type = kTypes[in.Byte() % 5];
    std::vector<std::string> lines;
    if (id > 1) lines.push_back("Column " + std::to_string(id));
    columns.emplace_back(id, 0, type, lines, lines.empty() ? "" : lines.back());
  }
  report.Columns().ReplaceColumns(std::move(columns));
  std::vector<ledger::ReportRow> rows;
  while (in.More() && rows.size() < 200) {
    auto kind = static_cast<std::int16_t>(in.Byte() % 6);
    auto level = static_cast<std::int16_t>(static_cast<std::int8_t>(in.Byte()));
    std::vector<ledger::ReportCell> cells(in.Byte() % 5);
    for (auto& cell : cells) {
      cell.SetColID(static_cast<std::int32_t>(static_cast<std::int8_t>(in.Byte())));
      cell.SetValue(in.Text(in.Byte() % 24));
    }
    rows.emplace_back(kind, level, "", cells.empty() ? "Label" : cells.front().Value());
    for (auto& cell : cells) rows.back().Cells().Append(std::move(cell));
  }
  report.Rows().Replace(std::move(rows));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  std::uint8_t flags = in.Byte();
  std::string sheetName = in.Text(in.Byte() % 12);

  ledger::QBConnection connection(std::make_shared<NoBackend>());
  ledger::GLReport report(connection);
  report.SetBaseReport((flags & 8) ? ledger::kTransactionDetailReport
                                   : ledger::kProfitAndLossReport);
  ReadReport(in, report);

  sumora::registry::MemoryRegistry registry;
  auto app =
      sumora::excel::engine::CreateApplication(sumora::base::UsEnglishLocale(), registry, {});
  auto book = app->Workbooks()->Add();
  auto sheet = book->Worksheets()->Item(1);
  auto linked = book->Worksheets()->Add();
  try {
    sheet->SetName(sheetName);
  } catch (const sumora::base::AppError&) {
    // A name the host refuses: the sheet keeps its own.
  }
  try {
    sumora::reports::ReportSheetWriter(sumora::base::UsEnglishLocale(), report, *sheet,
                                       (flags & 4) ? linked.get() : nullptr)
        .Write("company.qbw");
    sumora::reports::ReadStoredReport(*sheet);
  } catch (const sumora::base::AppError&) {
  }
  try {
    sumora::statements::StatementBuilder(sumora::base::UsEnglishLocale(), report, *sheet,
                                         (flags & 1) != 0, (flags & 2) != 0)
        .Build("Company");
  } catch (const sumora::base::AppError&) {
  }
  return 0;
}
