#include "platform/excel/engine/DependencyIndex.h"

namespace sumora::excel::engine {

void DependencyIndex::Register(CellId dependent, std::uint64_t generation,
                               const FormulaCell& formula) {
  Entry entry{dependent, generation};
  for (const PrecedentArea& precedent : formula.precedents) {
    const CellArea& area = precedent.area;
    if (area.CellCount() > kSmallArea) {
      Push(bigAreas_[precedent.sheet], AreaEntry{area, entry});
      continue;
    }
    CellGrid<EntryList>& grid = byCell_[precedent.sheet];
    for (std::int32_t row = area.top; row <= area.bottom; ++row) {
      for (std::int32_t column = area.left; column <= area.right; ++column) {
        Push(grid.Obtain(row, column), entry);
      }
    }
  }
  for (const std::string& name : formula.names) Push(byName_[name], entry);
}

void DependencyIndex::Push(EntryList& list, Entry entry) {
  if (list.entries.size() >= 2 * list.sweptSize + 8) {
    std::erase_if(list.entries, [&](const Entry& e) { return !isCurrent_(e.cell, e.generation); });
    list.sweptSize = list.entries.size();
  }
  list.entries.push_back(entry);
}

void DependencyIndex::Push(AreaList& list, AreaEntry entry) {
  if (list.entries.size() >= 2 * list.sweptSize + 8) {
    std::erase_if(list.entries, [&](const AreaEntry& e) {
      return !isCurrent_(e.entry.cell, e.entry.generation);
    });
    list.sweptSize = list.entries.size();
  }
  list.entries.push_back(entry);
}

}  // namespace sumora::excel::engine
