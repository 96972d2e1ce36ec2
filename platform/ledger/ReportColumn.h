#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sumora::ledger {

// One column of a report: its number (`ColID`, the position from 1 as the
// program delivers it), its data type (`ColType`, LedgerCodes.h), the code of
// what it shows, and its heading as one or more lines.
class ReportColumn {
 public:
  ReportColumn(std::int32_t colId, std::int32_t code, std::int16_t colType,
               std::vector<std::string> titleLines, std::string colLabel)
      : colId_(colId),
        code_(code),
        colType_(colType),
        titleLines_(std::move(titleLines)),
        colLabel_(std::move(colLabel)) {}

  std::int32_t ColID() const { return colId_; }
  void SetColID(std::int32_t colId) { colId_ = colId; }
  std::int16_t ColType() const { return colType_; }
  void SetColType(std::int16_t colType) { colType_ = colType; }
  std::int32_t Code() const { return code_; }
  // The column's caption, the last line of its heading; empty for the label
  // column, which has no heading of its own.
  const std::string& ColLabel() const { return colLabel_; }
  std::int16_t TitleLineCount() const { return static_cast<std::int16_t>(titleLines_.size()); }
  // Heading line i from 1; raises AppError kErrSubscriptOutOfRange outside
  // 1..TitleLineCount.
  const std::string& TitleLine(std::int32_t i) const;

 private:
  std::int32_t colId_;
  std::int32_t code_;
  std::int16_t colType_;
  std::vector<std::string> titleLines_;
  std::string colLabel_;
};

// The columns of a report in report order. A column added by code before a
// run asks the program for it (the transaction detail report shows the columns
// asked for); one added after a run only extends the report held.
class ReportColumns {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(columns_.size()); }
  // By position from 1; raises AppError kErrSubscriptOutOfRange outside 1..Count.
  ReportColumn& Item(std::int32_t n);
  const ReportColumn& Item(std::int32_t n) const;
  // Appends a column of that code (ColID = its position) and returns it. The
  // reference stays valid while the report is not run again.
  ReportColumn& Add(std::int32_t code);

  auto begin() { return columns_.begin(); }
  auto end() { return columns_.end(); }
  auto begin() const { return columns_.cbegin(); }
  auto end() const { return columns_.cend(); }

  // The codes asked for, in order (what the request carries).
  const std::vector<std::int32_t>& RequestedCodes() const { return requested_; }
  // Replaces the columns by those a run delivered; the codes asked for stay.
  void ReplaceColumns(std::deque<ReportColumn> columns) { columns_ = std::move(columns); }
  // Starts afresh from a request: one unrun column per code.
  void ResetToCodes(const std::vector<std::int32_t>& codes);

 private:
  std::deque<ReportColumn> columns_;
  std::vector<std::int32_t> requested_;
};

}  // namespace sumora::ledger
