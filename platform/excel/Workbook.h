#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/excel/Names.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/Worksheets.h"

namespace sumora::excel {

// An open workbook.
class Workbook {
 public:
  virtual ~Workbook() = default;

  // "Book1" for a new workbook, else the file name ("Report.xlsx").
  virtual std::string Name() const = 0;
  // The file's full path; the name alone while it has never been saved.
  virtual std::string FullName() const = 0;

  virtual std::shared_ptr<excel::Worksheets> Worksheets() = 0;
  // Every defined name of the workbook, workbook- and sheet-level.
  virtual std::shared_ptr<excel::Names> Names() = 0;
  virtual std::shared_ptr<Worksheet> ActiveSheet() = 0;
  virtual void Activate() = 0;

  // Saves as an .xlsx file: values, formulas with their last results, fonts,
  // alignment, number formats, column widths and defined names. Raises
  // AppError 1004 naming the problem when the workbook cannot be saved.
  virtual void SaveAs(std::string_view path) = 0;
  // Saves to the file last saved to or opened from (AppError 1004 when the
  // workbook has none yet).
  virtual void Save() = 0;
  // Closes the workbook without saving.
  virtual void Close() = 0;
};

}  // namespace sumora::excel
