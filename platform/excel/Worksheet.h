#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/Events.h"
#include "platform/excel/Names.h"
#include "platform/excel/Range.h"

namespace sumora::excel {

class Workbook;

// A worksheet of a workbook.
class Worksheet {
 public:
  virtual ~Worksheet() = default;

  virtual std::string Name() const = 0;
  // Renames the sheet; a name the host refuses (empty, longer than 31
  // characters, holding : \ / ? * [ ], beginning or ending with an
  // apostrophe, or taken by another sheet of the workbook) raises AppError
  // 1004. Formulas that refer to the sheet follow the new name.
  virtual void SetName(std::string_view name) = 0;
  // The 1-based position in the workbook's Worksheets.
  virtual int Index() const = 0;
  virtual std::shared_ptr<excel::Workbook> Parent() const = 0;

  virtual excel::Range Cells(std::int32_t row, std::int32_t column) = 0;
  // Every cell of the sheet (the host's Cells without arguments).
  virtual excel::Range AllCells() = 0;
  // An address ("B2", "$A$1:$C$9", "A:C") or a defined name that refers to
  // a range of this sheet: the sheet's own name first, then the workbook's.
  // Anything else raises AppError 1004.
  virtual excel::Range Range(std::string_view nameOrAddress) = 0;
  // The rectangle from the first to the last cell that holds a value, a
  // formula or a format; A1 on an empty sheet.
  virtual excel::Range UsedRange() = 0;
  // Columns by text ("A:C", "B") and all columns of the sheet.
  virtual excel::Range Columns(std::string_view columns) = 0;
  virtual excel::Range Columns() = 0;
  // The active cell of this sheet (A1 until another is activated).
  virtual excel::Range ActiveCell() = 0;

  // The sheet's own (sheet-level) names.
  virtual std::shared_ptr<excel::Names> Names() = 0;

  // With calculation off the sheet's formulas are not recalculated; turning
  // it on recalculates the sheet.
  virtual bool EnableCalculation() const = 0;
  virtual void SetEnableCalculation(bool enable) = 0;
  // Recalculates every formula of the sheet (nothing while calculation is
  // off), then what depends on them.
  virtual void Calculate() = 0;
  // The first cell found on a circular reference in the last recalculation.
  virtual std::optional<excel::Range> CircularReference() = 0;

  // Moves the sheet after (or before) another sheet of the same workbook.
  virtual void MoveAfter(const std::shared_ptr<Worksheet>& after) = 0;
  virtual void MoveBefore(const std::shared_ptr<Worksheet>& before) = 0;
  // Makes the sheet (and its workbook) active; raises SheetActivate.
  virtual void Activate() = 0;

  // Raised after the sheet has been recalculated.
  virtual Event<>& CalculateEvent() = 0;
};

}  // namespace sumora::excel
