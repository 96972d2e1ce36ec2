#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/excel/Name.h"

namespace sumora::excel {

// The defined names of a workbook (all of them, workbook- and sheet-level) or
// of one worksheet (its own sheet-level names). Items keep the order in which
// the names were defined. Looking a name up or defining one costs the same
// with ten names or a million. Name texts compare without regard to case.
class Names {
 public:
  virtual ~Names() = default;

  virtual std::int64_t Count() const = 0;
  // By 1-based index; AppError 1004 outside 1..Count.
  virtual std::shared_ptr<excel::Name> Item(std::int64_t index) const = 0;
  // By text ("Total", or "Sheet1!Total" for a sheet-level name through the
  // workbook's names); AppError 1004 when there is none.
  virtual std::shared_ptr<excel::Name> Item(std::string_view name) const = 0;
  // The same lookup without the error: nothing when there is no such name.
  virtual std::shared_ptr<excel::Name> Find(std::string_view name) const = 0;
  // Defines a name, or points an existing one of the same text and scope
  // elsewhere. A name the host refuses (beginning with a digit, reading as a
  // cell reference such as "AB12" or "R1C1", holding blanks, ...) raises
  // AppError 1004 "The name that you entered is not valid.".
  virtual std::shared_ptr<excel::Name> Add(std::string_view name, std::string_view refersTo) = 0;
};

}  // namespace sumora::excel
