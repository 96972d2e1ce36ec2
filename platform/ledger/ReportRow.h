#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Variant.h"

namespace sumora::ledger {

// One cell of a report row: the number of its column and its value as text.
// Amounts read "1234.50" or "-1234.50" (a point, no grouping, two to four
// decimals), dates "2013-12-31"; callers convert with their locale.
class ReportCell {
 public:
  ReportCell() = default;
  ReportCell(std::int32_t colId, std::string value) : colId_(colId), value_(std::move(value)) {}

  std::int32_t ColID() const { return colId_; }
  void SetColID(std::int32_t colId) { colId_ = colId; }
  const std::string& Value() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }
  // A free text slot beside the value; callers mark cells they add with it
  // (the statement builder writes "6" on its budget cells).
  const std::string& DataType() const { return dataType_; }
  void SetDataType(std::string dataType) { dataType_ = std::move(dataType); }

 private:
  std::int32_t colId_ = 0;
  std::string value_;
  std::string dataType_;
};

class ReportCells {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(cells_.size()); }
  // From 1; raises AppError kErrSubscriptOutOfRange outside 1..Count.
  ReportCell& Item(std::int32_t j);
  const ReportCell& Item(std::int32_t j) const;
  // Appends an empty cell and returns it; earlier references to cells of this
  // row may move.
  ReportCell& Add();
  void Append(ReportCell cell) { cells_.push_back(std::move(cell)); }

  auto begin() { return cells_.begin(); }
  auto end() { return cells_.end(); }
  auto begin() const { return cells_.cbegin(); }
  auto end() const { return cells_.cend(); }

 private:
  std::vector<ReportCell> cells_;
};

// One row of a report. `RowKind` is kHeadingRow, kDataRow, kTotalRow or
// kSubtotalRow (LedgerCodes.h). `RowAccount` is the account's full name whose
// segments read number, " · ", name for numbered accounts ("4000 · Sales:4010
// · Retail"); it is set on account rows, on a parent's heading and subtotal
// rows, and on the "<parent> - Other" row of a parent's own postings (which
// carries the parent's text), and empty elsewhere.
class ReportRow {
 public:
  ReportRow(std::int16_t rowKind, std::int16_t level, std::string rowAccount, std::string label)
      : rowKind_(rowKind),
        level_(level),
        rowAccount_(std::move(rowAccount)),
        label_(std::move(label)) {}

  std::int16_t RowKind() const { return rowKind_; }
  const std::string& RowAccount() const { return rowAccount_; }
  // The heading's text on a heading row, the first cell's value on others.
  const std::string& Label() const { return label_; }
  // Nesting depth, 0 outermost.
  std::int16_t Level() const { return level_; }
  // A free slot for the caller; empty until set.
  const base::Variant& Tag() const { return tag_; }
  void SetTag(base::Variant tag) { tag_ = std::move(tag); }
  ReportCells& Cells() { return cells_; }
  const ReportCells& Cells() const { return cells_; }

 private:
  std::int16_t rowKind_;
  std::int16_t level_;
  std::string rowAccount_;
  std::string label_;
  base::Variant tag_;
  ReportCells cells_;
};

class ReportRows {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(rows_.size()); }
  // From 1; raises AppError kErrSubscriptOutOfRange outside 1..Count.
  ReportRow& Item(std::int32_t i);
  const ReportRow& Item(std::int32_t i) const;

  auto begin() { return rows_.begin(); }
  auto end() { return rows_.end(); }
  auto begin() const { return rows_.cbegin(); }
  auto end() const { return rows_.cend(); }

  void Replace(std::vector<ReportRow> rows) { rows_ = std::move(rows); }

 private:
  std::vector<ReportRow> rows_;
};

}  // namespace sumora::ledger
