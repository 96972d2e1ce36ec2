#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/excel/Workbook.h"

namespace sumora::excel {

// The open workbooks of the application, in the order they were opened.
class Workbooks {
 public:
  virtual ~Workbooks() = default;

  virtual std::int64_t Count() const = 0;
  // By 1-based index or by name; AppError 9 "Subscript out of range".
  virtual std::shared_ptr<Workbook> Item(std::int64_t index) const = 0;
  virtual std::shared_ptr<Workbook> Item(std::string_view name) const = 0;
  // A new workbook ("Book1", "Book2", ...) with the default sheets; it
  // becomes the active workbook.
  virtual std::shared_ptr<Workbook> Add() = 0;
  // Opens an .xlsx file and makes it the active workbook. A missing,
  // malformed or hostile file raises AppError 1004 with a clear description.
  virtual std::shared_ptr<Workbook> Open(std::string_view path) = 0;
};

}  // namespace sumora::excel
