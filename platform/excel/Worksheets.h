#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/excel/Worksheet.h"

namespace sumora::excel {

// The worksheets of one workbook, in tab order.
class Worksheets {
 public:
  virtual ~Worksheets() = default;

  virtual std::int64_t Count() const = 0;
  // By 1-based index or by name (without regard to case); AppError 9
  // "Subscript out of range" when there is none.
  virtual std::shared_ptr<Worksheet> Item(std::int64_t index) const = 0;
  virtual std::shared_ptr<Worksheet> Item(std::string_view name) const = 0;
  // The same lookup by name without the error.
  virtual std::shared_ptr<Worksheet> Find(std::string_view name) const = 0;
  // Adds a sheet with the host's default placement (before the active sheet)
  // and the next free default name ("Sheet2"); the new sheet becomes active.
  virtual std::shared_ptr<Worksheet> Add() = 0;
  // Adds a sheet after (or before) the given one.
  virtual std::shared_ptr<Worksheet> AddAfter(const std::shared_ptr<Worksheet>& after) = 0;
  virtual std::shared_ptr<Worksheet> AddBefore(const std::shared_ptr<Worksheet>& before) = 0;
};

}  // namespace sumora::excel
