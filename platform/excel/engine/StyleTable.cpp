#include "platform/excel/engine/StyleTable.h"

#include "platform/excel/engine/NumberFormatter.h"

namespace sumora::excel::engine {
namespace {

std::string KeyOf(const CellFormat& format) {
  return std::to_string(format.bold) + '|' + std::to_string(format.underline) + '|' +
         std::to_string(format.horizontalAlignment) + '|' + format.numberFormat;
}

}  // namespace

StyleTable::StyleTable() {
  Intern(CellFormat{});
}

std::uint32_t StyleTable::Intern(const CellFormat& format) {
  auto [found, inserted] =
      index_.try_emplace(KeyOf(format), static_cast<std::uint32_t>(styles_.size()));
  if (inserted) {
    styles_.push_back(format);
    isDate_.push_back(IsDateFormat(format.numberFormat));
  }
  return found->second;
}

}  // namespace sumora::excel::engine
