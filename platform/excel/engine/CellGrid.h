#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sumora::excel::engine {

// Values kept by cell position, row by row with each row's entries in column
// order: lookups that walk a sheet row by row touch memory in order.
template <class T>
class CellGrid {
 public:
  const T* Find(std::int32_t row, std::int32_t column) const {
    if (row < 1 || static_cast<std::size_t>(row) > rows_.size()) return nullptr;
    const auto& entries = rows_[static_cast<std::size_t>(row - 1)];
    auto found = std::lower_bound(entries.begin(), entries.end(), column, Before);
    return found != entries.end() && found->column == column ? &found->value : nullptr;
  }

  T& Obtain(std::int32_t row, std::int32_t column) {
    if (static_cast<std::size_t>(row) > rows_.size()) rows_.resize(static_cast<std::size_t>(row));
    auto& entries = rows_[static_cast<std::size_t>(row - 1)];
    auto found = std::lower_bound(entries.begin(), entries.end(), column, Before);
    if (found != entries.end() && found->column == column) return found->value;
    return entries.insert(found, Entry{column, T{}})->value;
  }

 private:
  struct Entry {
    std::int32_t column;
    T value;
  };
  static bool Before(const Entry& entry, std::int32_t column) { return entry.column < column; }

  std::vector<std::vector<Entry>> rows_;
};

}  // namespace sumora::excel::engine
