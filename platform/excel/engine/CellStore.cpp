#include "platform/excel/engine/CellStore.h"

#include <algorithm>

namespace sumora::excel::engine {

Cell* CellStore::Find(std::int32_t row, std::int32_t column) {
  auto found = cells_.find(Key(row, column));
  return found == cells_.end() ? nullptr : &found->second;
}

const Cell* CellStore::Find(std::int32_t row, std::int32_t column) const {
  auto found = cells_.find(Key(row, column));
  return found == cells_.end() ? nullptr : &found->second;
}

Cell& CellStore::Obtain(std::int32_t row, std::int32_t column) { return cells_[Key(row, column)]; }

void CellStore::EraseIfBlank(std::int32_t row, std::int32_t column) {
  auto found = cells_.find(Key(row, column));
  if (found != cells_.end() && found->second.IsBlank()) cells_.erase(found);
}

std::vector<std::uint64_t> CellStore::KeysIn(const CellArea& area) const {
  std::vector<std::uint64_t> keys;
  if (area.CellCount() <= static_cast<std::int64_t>(cells_.size())) {
    for (std::int32_t row = area.top; row <= area.bottom; ++row) {
      for (std::int32_t column = area.left; column <= area.right; ++column) {
        if (cells_.contains(Key(row, column))) keys.push_back(Key(row, column));
      }
    }
    return keys;
  }
  for (const auto& entry : cells_) {
    if (area.Contains(KeyRow(entry.first), KeyColumn(entry.first))) keys.push_back(entry.first);
  }
  return keys;
}

std::vector<std::uint64_t> CellStore::SortedKeys() const {
  std::vector<std::uint64_t> keys;
  keys.reserve(cells_.size());
  for (const auto& entry : cells_) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());  // row in the high bits: row-major order
  return keys;
}

std::optional<CellArea> CellStore::Bounds() const {
  if (cells_.empty()) return std::nullopt;
  CellArea bounds{kMaxRows, kMaxColumns, 1, 1};
  for (const auto& entry : cells_) {
    std::int32_t row = KeyRow(entry.first), column = KeyColumn(entry.first);
    bounds.top = std::min(bounds.top, row);
    bounds.bottom = std::max(bounds.bottom, row);
    bounds.left = std::min(bounds.left, column);
    bounds.right = std::max(bounds.right, column);
  }
  return bounds;
}

}  // namespace sumora::excel::engine
