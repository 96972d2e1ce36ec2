#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/excel/CommandBar.h"
#include "platform/excel/Events.h"
#include "platform/excel/Names.h"
#include "platform/excel/Range.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Workbooks.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/Worksheets.h"

namespace sumora::excel {

// The spreadsheet application: its workbooks, what is active, calculation,
// the mouse cursor, command bars and application events. Everything runs on
// the caller's thread.
class Application {
 public:
  virtual ~Application() = default;

  virtual std::string Version() const = 0;  // "16.0"

  virtual std::shared_ptr<excel::Workbooks> Workbooks() = 0;
  // Nothing when no workbook is open.
  virtual std::shared_ptr<Workbook> ActiveWorkbook() = 0;
  virtual std::shared_ptr<Worksheet> ActiveSheet() = 0;
  virtual std::optional<excel::Range> ActiveCell() = 0;
  // The active workbook's worksheets and names; AppError 1004 when no
  // workbook is open.
  virtual std::shared_ptr<excel::Worksheets> Worksheets() = 0;
  virtual std::shared_ptr<excel::Names> Names() = 0;

  // Recalculates what changed and every volatile cell of every open workbook.
  virtual void Calculate() = 0;
  // Called by a worksheet function while its cell is calculated: marks that
  // cell volatile (recalculated on every recalculation) or not. Outside a
  // calculation it does nothing.
  virtual void Volatile(bool isVolatile = true) = 0;

  virtual int Cursor() const = 0;  // kXlDefault, kXlWait, ...
  virtual void SetCursor(int cursor) = 0;

  virtual std::shared_ptr<excel::CommandBars> CommandBars() = 0;

  // SheetActivate(sheet): a worksheet was activated.
  virtual Event<std::shared_ptr<Worksheet>>& SheetActivateEvent() = 0;
  // SheetCalculate(sheet): a worksheet was recalculated.
  virtual Event<std::shared_ptr<Worksheet>>& SheetCalculateEvent() = 0;
};

}  // namespace sumora::excel
