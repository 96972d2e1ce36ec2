#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/excel/Range.h"

namespace sumora::excel {

// A defined name of a workbook: workbook-level, or sheet-level (belonging to
// one worksheet, which finds it before a workbook-level name of the same
// text). A deleted name raises AppError 1004 on every use.
class Name {
 public:
  virtual ~Name() = default;

  // The name's text (the host's Name.Name); a sheet-level name is shown
  // qualified by its sheet, as "Sheet1!Total" or "'Q1 P&L'!Total".
  virtual std::string NameText() const = 0;
  // What the name refers to, as a formula: "=Sheet1!$B$1".
  virtual std::string RefersTo() const = 0;
  // Points the name elsewhere; a reference without a sheet refers to the
  // sheet of a sheet-level name, else to the active sheet. A text that does
  // not parse raises AppError 1004.
  virtual void SetRefersTo(std::string_view formula) = 0;
  // The range the name refers to; AppError 1004 when it refers to no range.
  virtual excel::Range RefersToRange() const = 0;
  // Whether the name belongs to one worksheet.
  virtual bool IsSheetLevel() const = 0;
  virtual void Delete() = 0;
};

}  // namespace sumora::excel
