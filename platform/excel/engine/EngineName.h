#pragma once

#include <memory>
#include <string>

#include "platform/excel/Name.h"
#include "platform/excel/engine/CellStore.h"

namespace sumora::excel::engine {

class EngineWorkbook;

// What a defined name refers to: most often one cell or area of a sheet,
// kept without a parsed formula; otherwise a formula with its sheets linked.
struct NameTarget {
  SheetId sheet = 0;
  formula::Reference ref;
  std::shared_ptr<FormulaCell> formula;

  bool IsReference() const { return !formula; }
};

// A defined name of a workbook, workbook-level (scope 0) or belonging to
// one sheet.
class EngineName final : public Name, public std::enable_shared_from_this<EngineName> {
 public:
  EngineName(EngineWorkbook& workbook, SheetId scope, std::string text, NameTarget target)
      : workbook_(&workbook), scope_(scope), text_(std::move(text)), target_(std::move(target)) {}

  std::string NameText() const override;
  std::string RefersTo() const override;
  void SetRefersTo(std::string_view formula) override;
  excel::Range RefersToRange() const override;
  bool IsSheetLevel() const override { return scope_ != 0; }
  void Delete() override;

  SheetId Scope() const { return scope_; }
  const std::string& Text() const { return text_; }
  const NameTarget& Target() const { return target_; }
  void SetTarget(NameTarget target) { target_ = std::move(target); }
  // The name no longer belongs to a workbook (deleted, or its workbook closed).
  void Detach() { workbook_ = nullptr; }

 private:
  EngineWorkbook& Book() const;

  EngineWorkbook* workbook_;
  SheetId scope_;
  std::string text_;
  NameTarget target_;
};

}  // namespace sumora::excel::engine
