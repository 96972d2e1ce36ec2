#include "platform/excel/engine/EngineName.h"

#include "platform/excel/engine/EngineWorkbook.h"
#include "platform/excel/engine/HostErrors.h"
#include "platform/excel/formula/NameRules.h"

namespace sumora::excel::engine {

EngineWorkbook& EngineName::Book() const {
  if (!workbook_) RaiseApplicationDefined();
  return *workbook_;
}

std::string EngineName::NameText() const {
  if (scope_ == 0) return text_;
  const EngineWorksheet* sheet = Book().SheetById(scope_);
  if (!sheet) return text_;
  return formula::QuoteSheetName(sheet->NameRef()) + "!" + text_;
}

std::string EngineName::RefersTo() const {
  return Book().RenderTarget(target_);
}

void EngineName::SetRefersTo(std::string_view formula) {
  EngineWorkbook& book = Book();
  SheetId defaultSheet = scope_;
  if (defaultSheet == 0 && book.ActiveWorksheet()) defaultSheet = book.ActiveWorksheet()->Id();
  book.Retarget(*this, book.ParseRefersTo(formula, defaultSheet));
}

excel::Range EngineName::RefersToRange() const {
  EngineWorkbook& book = Book();
  EngineWorksheet* sheet = target_.IsReference() ? book.SheetById(target_.sheet) : nullptr;
  if (!sheet) RaiseApplicationDefined();
  return excel::Range(sheet->shared_from_this(), target_.ref.Area());
}

void EngineName::Delete() {
  Book().DeleteName(*this);
}

}  // namespace sumora::excel::engine
