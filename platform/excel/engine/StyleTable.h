#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/excel/Range.h"

namespace sumora::excel::engine {

// The distinct cell formats of a workbook, each stored once; cells keep the
// number. Style 0 is the default format.
class StyleTable {
 public:
  StyleTable();

  std::uint32_t Intern(const CellFormat& format);
  const CellFormat& Get(std::uint32_t style) const { return styles_[style]; }
  // Whether the style's number format shows numbers as dates.
  bool IsDate(std::uint32_t style) const { return isDate_[style]; }
  std::size_t Size() const { return styles_.size(); }

 private:
  std::vector<CellFormat> styles_;
  std::vector<bool> isDate_;
  std::unordered_map<std::string, std::uint32_t> index_;
};

}  // namespace sumora::excel::engine
