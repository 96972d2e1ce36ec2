#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Variant.h"
#include "platform/excel/XlConstants.h"

namespace sumora::excel {

class Worksheet;
class Name;

// A rectangle of cells, 1-based and inclusive, top-left to bottom-right.
struct CellArea {
  std::int32_t top = 1;
  std::int32_t left = 1;
  std::int32_t bottom = 1;
  std::int32_t right = 1;

  static CellArea Cell(std::int32_t row, std::int32_t column) { return {row, column, row, column}; }
  std::int64_t RowCount() const { return std::int64_t{bottom} - top + 1; }
  std::int64_t ColumnCount() const { return std::int64_t{right} - left + 1; }
  std::int64_t CellCount() const { return RowCount() * ColumnCount(); }
  bool IsSingleCell() const { return top == bottom && left == right; }
  bool Contains(std::int32_t row, std::int32_t column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  bool operator==(const CellArea&) const = default;
};

// What a range stands for, as the host distinguishes Cells, Rows and Columns:
// it decides what Count counts and what AutoFit fits.
enum class RangeKind { Cells, Rows, Columns };

// The formats of a cell that the object model reads and writes.
struct CellFormat {
  bool bold = false;
  int underline = kXlUnderlineStyleNone;
  int horizontalAlignment = kXlGeneral;
  std::string numberFormat = "General";
  bool operator==(const CellFormat&) const = default;
};

// A change to some of the formats of every cell of an area.
struct FormatChange {
  std::optional<bool> bold;
  std::optional<int> underline;
  std::optional<int> horizontalAlignment;
  std::optional<std::string> numberFormat;

  static FormatChange Bold(bool bold) {
    FormatChange change;
    change.bold = bold;
    return change;
  }
  static FormatChange Underline(int style) {
    FormatChange change;
    change.underline = style;
    return change;
  }
  static FormatChange HorizontalAlignment(int alignment) {
    FormatChange change;
    change.horizontalAlignment = alignment;
    return change;
  }
  static FormatChange NumberFormat(std::string_view format) {
    FormatChange change;
    change.numberFormat = std::string(format);
    return change;
  }
};

// The sheet side of a Range: every Range operation lands here with the
// range's area. The spreadsheet's worksheets implement it.
class RangeHost {
 public:
  virtual ~RangeHost() = default;

  virtual std::shared_ptr<Worksheet> HostSheet() = 0;
  virtual base::Variant GetValue(const CellArea& area) const = 0;
  virtual void SetValue(const CellArea& area, const base::Variant& value) = 0;
  virtual std::string GetFormula(const CellArea& area) const = 0;
  virtual std::string GetText(const CellArea& area) const = 0;
  virtual std::shared_ptr<Name> GetName(const CellArea& area) const = 0;
  virtual void SetName(const CellArea& area, std::string_view name) = 0;
  virtual CellFormat GetFormat(const CellArea& area) const = 0;
  virtual void ChangeFormat(const CellArea& area, const FormatChange& change) = 0;
  virtual void ClearContents(const CellArea& area) = 0;
  virtual void ClearFormats(const CellArea& area) = 0;
  virtual void AutoFit(const CellArea& area, RangeKind kind) = 0;
  virtual double ColumnWidth(std::int32_t column) const = 0;
  virtual void SetColumnWidth(const CellArea& area, double width) = 0;
  virtual void Activate(const CellArea& area) = 0;
};

class Range;

// Range.Font: the font of a range's cells.
class RangeFont {
 public:
  RangeFont(std::shared_ptr<RangeHost> host, CellArea area) : host_(std::move(host)), area_(area) {}
  bool Bold() const { return host_->GetFormat(area_).bold; }
  void SetBold(bool bold) { host_->ChangeFormat(area_, FormatChange::Bold(bold)); }
  int Underline() const { return host_->GetFormat(area_).underline; }
  void SetUnderline(int style) { host_->ChangeFormat(area_, FormatChange::Underline(style)); }

 private:
  std::shared_ptr<RangeHost> host_;
  CellArea area_;
};

// A range of cells of one worksheet: a small value that names its sheet and
// its area. Reading a property of a range of several cells reads its top-left
// cell; writing one writes every cell. A failing operation raises AppError
// with the host's number and description.
class Range {
 public:
  Range(std::shared_ptr<RangeHost> host, CellArea area, RangeKind kind = RangeKind::Cells)
      : host_(std::move(host)), area_(area), kind_(kind) {}

  std::shared_ptr<excel::Worksheet> Worksheet() const { return host_->HostSheet(); }
  const CellArea& Area() const { return area_; }
  RangeKind Kind() const { return kind_; }
  std::int32_t Row() const { return area_.top; }
  std::int32_t Column() const { return area_.left; }

  // The value: empty, Boolean, number, date (a number shown as a date),
  // text or error value. Writing a text takes it as typed input: a formula
  // when it begins with "=", a number, currency amount or date when it reads
  // as one, else text.
  base::Variant Value() const { return host_->GetValue(area_); }
  void SetValue(const base::Variant& value) { host_->SetValue(area_, value); }
  // The formula text, or the constant as text; writing is typed input.
  std::string Formula() const { return host_->GetFormula(area_); }
  void SetFormula(std::string_view formula) { host_->SetValue(area_, base::Variant(formula)); }
  // The value as the cell shows it through its number format.
  std::string Text() const { return host_->GetText(area_); }

  // The defined name that refers to exactly this range (AppError 1004 when
  // there is none); writing gives the range a workbook-level name ("Sheet!x"
  // for a sheet-level one), moving an existing name of that text.
  std::shared_ptr<excel::Name> Name() const { return host_->GetName(area_); }
  void SetName(std::string_view name) { host_->SetName(area_, name); }

  RangeFont Font() const { return RangeFont(host_, area_); }
  int HorizontalAlignment() const { return host_->GetFormat(area_).horizontalAlignment; }
  void SetHorizontalAlignment(int alignment) {
    host_->ChangeFormat(area_, FormatChange::HorizontalAlignment(alignment));
  }
  std::string NumberFormat() const { return host_->GetFormat(area_).numberFormat; }
  void SetNumberFormat(std::string_view format) {
    host_->ChangeFormat(area_, FormatChange::NumberFormat(format));
  }

  void ClearContents() { host_->ClearContents(area_); }
  void ClearFormats() { host_->ClearFormats(area_); }
  void Clear() {
    host_->ClearContents(area_);
    host_->ClearFormats(area_);
  }

  // Rows and Columns: the same cells counted as rows or as columns.
  Range Rows() const { return Range(host_, area_, RangeKind::Rows); }
  Range Columns() const { return Range(host_, area_, RangeKind::Columns); }
  std::int64_t Count() const {
    switch (kind_) {
      case RangeKind::Rows:
        return area_.RowCount();
      case RangeKind::Columns:
        return area_.ColumnCount();
      case RangeKind::Cells:
        break;
    }
    return area_.CellCount();
  }
  // Fits the widths of the range's columns to the texts they show; a range
  // of cells (not of rows or columns) is refused, as the host refuses it.
  void AutoFit() { host_->AutoFit(area_, kind_); }
  double ColumnWidth() const { return host_->ColumnWidth(area_.left); }
  void SetColumnWidth(double width) { host_->SetColumnWidth(area_, width); }
  // Makes the range's top-left cell the sheet's active cell.
  void Activate() { host_->Activate(area_); }

 private:
  std::shared_ptr<RangeHost> host_;
  CellArea area_;
  RangeKind kind_;
};

}  // namespace sumora::excel
