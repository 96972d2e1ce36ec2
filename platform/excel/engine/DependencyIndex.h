#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/excel/engine/CellGrid.h"
#include "platform/excel/engine/CellStore.h"

namespace sumora::excel::engine {

// Which formula cells read which cells and defined names, for finding what
// a change affects. Entries are never removed one by one: each carries the
// generation of the formula that made it, an entry whose formula has since
// changed or gone is stale, and stale entries are dropped when a list has
// doubled since it was last swept. So relinking a formula costs its own
// precedents only, however many other formulas read the same cells.
class DependencyIndex {
 public:
  // Whether the formula of `cell` still has generation `generation`.
  using IsCurrent = std::function<bool(CellId cell, std::uint64_t generation)>;

  explicit DependencyIndex(IsCurrent isCurrent) : isCurrent_(std::move(isCurrent)) {}

  void Register(CellId dependent, std::uint64_t generation, const FormulaCell& formula);

  // Calls visit(CellId, generation) for each formula registered as reading
  // the cell; the caller skips those whose formula is no longer of that
  // generation (it looks the cell up anyway).
  template <class Visit>
  void ForEachReader(SheetId sheet, std::int32_t row, std::int32_t column, Visit&& visit) const {
    if (auto grid = byCell_.find(sheet); grid != byCell_.end()) {
      if (const EntryList* list = grid->second.Find(row, column)) {
        for (const Entry& entry : list->entries) visit(entry.cell, entry.generation);
      }
    }
    if (auto found = bigAreas_.find(sheet); found != bigAreas_.end()) {
      for (const AreaEntry& entry : found->second.entries) {
        if (entry.area.Contains(row, column)) visit(entry.entry.cell, entry.entry.generation);
      }
    }
  }

  // Calls visit(CellId) for each current formula that reads a defined name
  // of this text (in any scope); `upperName` is folded to upper case.
  template <class Visit>
  void ForEachNameReader(const std::string& upperName, Visit&& visit) const {
    auto found = byName_.find(upperName);
    if (found == byName_.end()) return;
    auto entries = found->second.entries;  // visiting may relink and register again
    for (const Entry& entry : entries) {
      if (isCurrent_(entry.cell, entry.generation)) visit(entry.cell);
    }
  }

  // Areas up to this many cells are registered cell by cell; larger ones are
  // scanned per sheet.
  static constexpr std::int64_t kSmallArea = 64;

 private:
  struct Entry {
    CellId cell;
    std::uint64_t generation;
  };
  struct EntryList {
    std::vector<Entry> entries;
    std::size_t sweptSize = 0;
  };
  struct AreaEntry {
    CellArea area;
    Entry entry;
  };
  struct AreaList {
    std::vector<AreaEntry> entries;
    std::size_t sweptSize = 0;
  };

  void Push(EntryList& list, Entry entry);
  void Push(AreaList& list, AreaEntry entry);

  IsCurrent isCurrent_;
  std::unordered_map<SheetId, CellGrid<EntryList>> byCell_;
  std::unordered_map<SheetId, AreaList> bigAreas_;
  std::unordered_map<std::string, EntryList> byName_;
};

}  // namespace sumora::excel::engine
