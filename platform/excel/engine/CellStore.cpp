#include "platform/excel/engine/CellStore.h"

namespace sumora::excel::engine {

Cell* CellStore::Find(std::int32_t row, std::int32_t column) {
  return const_cast<Cell*>(std::as_const(*this).Find(row, column));
}

const Cell* CellStore::Find(std::int32_t row, std::int32_t column) const {
  if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return nullptr;
  const Row& cells = rows_[static_cast<std::size_t>(row - 1)];
  auto found = FirstAtOrAfter(cells, column);
  return found != cells.end() && found->column == column ? &found->cell : nullptr;
}

Cell& CellStore::Obtain(std::int32_t row, std::int32_t column) {
  if (static_cast<std::size_t>(row) > rows_.size()) rows_.resize(static_cast<std::size_t>(row));
  Row& cells = rows_[static_cast<std::size_t>(row - 1)];
  auto found =
      std::lower_bound(cells.begin(), cells.end(), column,
                       [](const Entry& entry, std::int32_t c) { return entry.column < c; });
  if (found != cells.end() && found->column == column) return found->cell;
  ++size_;
  return cells.insert(found, Entry{column, Cell{}})->cell;
}

void CellStore::EraseIfBlank(std::int32_t row, std::int32_t column) {
  if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return;
  Row& cells = rows_[static_cast<std::size_t>(row - 1)];
  auto found =
      std::lower_bound(cells.begin(), cells.end(), column,
                       [](const Entry& entry, std::int32_t c) { return entry.column < c; });
  if (found == cells.end() || found->column != column || !found->cell.IsBlank()) return;
  cells.erase(found);
  --size_;
}

std::vector<std::uint64_t> CellStore::KeysIn(const CellArea& area) const {
  std::vector<std::uint64_t> keys;
  ForEachIn(area, [&](std::int32_t row, std::int32_t column, const Cell&) {
    keys.push_back(Key(row, column));
  });
  return keys;
}

std::vector<std::uint64_t> CellStore::SortedKeys() const {
  std::vector<std::uint64_t> keys;
  keys.reserve(size_);
  ForEach([&](std::uint64_t key, const Cell&) { keys.push_back(key); });
  return keys;
}

std::optional<CellArea> CellStore::Bounds() const {
  if (size_ == 0) return std::nullopt;
  CellArea bounds{kMaxRows, kMaxColumns, 1, 1};
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Row& cells = rows_[r];
    if (cells.empty()) continue;
    auto row = static_cast<std::int32_t>(r + 1);
    bounds.top = std::min(bounds.top, row);
    bounds.bottom = std::max(bounds.bottom, row);
    bounds.left = std::min(bounds.left, cells.front().column);
    bounds.right = std::max(bounds.right, cells.back().column);
  }
  return bounds;
}

}  // namespace sumora::excel::engine
