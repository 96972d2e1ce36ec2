#include "platform/excel/engine/EngineCollections.h"

#include "base/AppError.h"
#include "base/Text.h"
#include "platform/excel/XlConstants.h"
#include "platform/excel/engine/EngineCore.h"
#include "platform/excel/engine/EngineWorkbook.h"
#include "platform/excel/engine/HostErrors.h"

namespace sumora::excel::engine {
namespace {

[[noreturn]] void RaiseSubscriptOutOfRange() {
  RaiseHostError(kErrSubscriptOutOfRange, kSubscriptOutOfRangeText);
}

EngineWorksheet& SheetOfWorkbook(const std::shared_ptr<Worksheet>& sheet,
                                 const EngineWorkbook& workbook) {
  auto* engineSheet = dynamic_cast<EngineWorksheet*>(sheet.get());
  if (!engineSheet || engineSheet->Book() != &workbook) RaiseApplicationDefined();
  return *engineSheet;
}

}  // namespace

std::int64_t EngineWorksheets::Count() const {
  return static_cast<std::int64_t>(workbook_->Sheets().size());
}

std::shared_ptr<Worksheet> EngineWorksheets::Item(std::int64_t index) const {
  if (index < 1 || index > Count()) RaiseSubscriptOutOfRange();
  return workbook_->Sheets()[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Worksheet> EngineWorksheets::Item(std::string_view name) const {
  auto sheet = Find(name);
  if (!sheet) RaiseSubscriptOutOfRange();
  return sheet;
}

std::shared_ptr<Worksheet> EngineWorksheets::Find(std::string_view name) const {
  EngineWorksheet* sheet = workbook_->FindSheet(name);
  return sheet ? sheet->shared_from_this() : nullptr;
}

std::shared_ptr<Worksheet> EngineWorksheets::AddAt(std::size_t position) {
  auto sheet = workbook_->AddSheet(position);
  sheet->Activate();
  return sheet;
}

std::shared_ptr<Worksheet> EngineWorksheets::Add() {
  EngineWorksheet* active = workbook_->ActiveWorksheet();
  int at = active ? workbook_->IndexOf(*active) : static_cast<int>(workbook_->Sheets().size());
  return AddAt(static_cast<std::size_t>(std::max(at, 0)));
}

std::shared_ptr<Worksheet> EngineWorksheets::AddAfter(const std::shared_ptr<Worksheet>& after) {
  EngineWorksheet& anchor = SheetOfWorkbook(after, *workbook_);
  return AddAt(static_cast<std::size_t>(workbook_->IndexOf(anchor) + 1));
}

std::shared_ptr<Worksheet> EngineWorksheets::AddBefore(const std::shared_ptr<Worksheet>& before) {
  EngineWorksheet& anchor = SheetOfWorkbook(before, *workbook_);
  return AddAt(static_cast<std::size_t>(workbook_->IndexOf(anchor)));
}

std::int64_t EngineNames::Count() const {
  const NameTable& names = workbook_->NameIndex();
  return scope_ ? names.CountIn(*scope_) : names.Count();
}

std::shared_ptr<Name> EngineNames::Item(std::int64_t index) const {
  if (index < 1 || index > Count()) RaiseApplicationDefined();
  const NameTable& names = workbook_->NameIndex();
  return scope_ ? names.AtIn(*scope_, index - 1) : names.At(index - 1);
}

std::shared_ptr<Name> EngineNames::Item(std::string_view name) const {
  auto found = Find(name);
  if (!found) RaiseApplicationDefined();
  return found;
}

std::shared_ptr<Name> EngineNames::Find(std::string_view name) const {
  const NameTable& names = workbook_->NameIndex();
  EngineName* found = nullptr;
  if (scope_) {
    found = names.Find(*scope_, name);
  } else if (name.find('!') != std::string_view::npos) {
    try {
      auto [scope, text] = workbook_->SplitQualifiedName(name);
      found = names.Find(scope, text);
    } catch (const base::AppError&) {
      return nullptr;  // names a sheet that is not there
    }
  } else {
    found = names.Find(0, name);
    EngineWorksheet* active = workbook_->ActiveWorksheet();
    if (!found && active) found = names.Find(active->Id(), name);
  }
  return found ? found->shared_from_this() : nullptr;
}

std::shared_ptr<Name> EngineNames::Add(std::string_view name, std::string_view refersTo) {
  if (workbook_->Core().Calc().Busy()) RaiseApplicationDefined(kCalculatingText);
  SheetId scope = 0;
  std::string text(name);
  if (scope_) {
    scope = *scope_;
  } else {
    std::tie(scope, text) = workbook_->SplitQualifiedName(name);
  }
  EngineWorksheet* active = workbook_->ActiveWorksheet();
  SheetId defaultSheet = scope != 0 ? scope : (active ? active->Id() : 0);
  return workbook_->DefineName(scope, text, workbook_->ParseRefersTo(refersTo, defaultSheet));
}

std::int64_t EngineWorkbooks::Count() const {
  return static_cast<std::int64_t>(core_->Workbooks().size());
}

std::shared_ptr<Workbook> EngineWorkbooks::Item(std::int64_t index) const {
  if (index < 1 || index > Count()) RaiseSubscriptOutOfRange();
  return core_->Workbooks()[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Workbook> EngineWorkbooks::Item(std::string_view name) const {
  for (const auto& workbook : core_->Workbooks()) {
    if (base::EqualsIgnoreCase(workbook->Name(), name)) return workbook;
  }
  RaiseSubscriptOutOfRange();
}

std::shared_ptr<Workbook> EngineWorkbooks::Add() {
  return core_->AddWorkbook();
}

std::shared_ptr<Workbook> EngineWorkbooks::Open(std::string_view path) {
  return core_->OpenWorkbook(path);
}

}  // namespace sumora::excel::engine
