#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Variant.h"
#include "platform/excel/Range.h"
#include "platform/excel/formula/Formula.h"

namespace sumora::excel::engine {

// Sheets are numbered for the life of the application; 0 is no sheet.
using SheetId = std::uint32_t;

// A cell anywhere in the application, packed: sheet (28 bits), row (21),
// column (15).
using CellId = std::uint64_t;
inline constexpr CellId MakeCellId(SheetId sheet, std::int32_t row, std::int32_t column) {
  return (static_cast<CellId>(sheet) << 36) | (static_cast<CellId>(row) << 15) |
         static_cast<CellId>(column);
}
inline constexpr SheetId SheetOf(CellId id) { return static_cast<SheetId>(id >> 36); }
inline constexpr std::int32_t RowOf(CellId id) {
  return static_cast<std::int32_t>((id >> 15) & 0x1FFFFF);
}
inline constexpr std::int32_t ColumnOf(CellId id) { return static_cast<std::int32_t>(id & 0x7FFF); }

// An area some formula reads.
struct PrecedentArea {
  SheetId sheet = 0;
  CellArea area;
};

// A parsed formula with what it was linked to: its sheets by number and the
// areas it reads, directly or through defined names.
struct FormulaCell {
  std::string text;  // as written, with its "="
  formula::Formula parsed;
  std::vector<SheetId> sheets;  // parsed.sheets resolved; 0 when no such sheet
  std::vector<PrecedentArea> precedents;
  std::vector<std::string> names;  // defined names it reads, folded to upper case
  std::uint64_t generation = 0;    // changes whenever the links change
  bool isVolatile = false;
};

struct Cell {
  base::Variant value;  // a constant, or the formula's last result
  std::unique_ptr<FormulaCell> formula;
  std::uint32_t style = 0;

  bool IsBlank() const { return value.IsEmpty() && !formula && style == 0; }
};

// The cells of one sheet that hold anything, by position.
class CellStore {
 public:
  Cell* Find(std::int32_t row, std::int32_t column);
  const Cell* Find(std::int32_t row, std::int32_t column) const;
  Cell& Obtain(std::int32_t row, std::int32_t column);
  void EraseIfBlank(std::int32_t row, std::int32_t column);
  std::size_t Size() const { return cells_.size(); }

  // The positions of the cells held inside an area, looked up cell by cell
  // or by a scan of the sheet, whichever is shorter.
  std::vector<std::uint64_t> KeysIn(const CellArea& area) const;
  // Every held position, row by row.
  std::vector<std::uint64_t> SortedKeys() const;
  std::optional<CellArea> Bounds() const;

  static std::uint64_t Key(std::int32_t row, std::int32_t column) {
    return (static_cast<std::uint64_t>(row) << 15) | static_cast<std::uint64_t>(column);
  }
  static std::int32_t KeyRow(std::uint64_t key) { return static_cast<std::int32_t>(key >> 15); }
  static std::int32_t KeyColumn(std::uint64_t key) {
    return static_cast<std::int32_t>(key & 0x7FFF);
  }
  Cell& At(std::uint64_t key) { return cells_.at(key); }

  template <class Visit>
  void ForEach(Visit&& visit) {
    for (auto& [key, cell] : cells_) visit(key, cell);
  }
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& [key, cell] : cells_) visit(key, cell);
  }

 private:
  std::unordered_map<std::uint64_t, Cell> cells_;
};

}  // namespace sumora::excel::engine
