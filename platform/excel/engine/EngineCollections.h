#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/excel/Names.h"
#include "platform/excel/Workbooks.h"
#include "platform/excel/Worksheets.h"
#include "platform/excel/engine/CellStore.h"

// The collection objects the object model hands out: small views over the
// engine's workbooks, sheets and names, made afresh on each request.
namespace sumora::excel::engine {

class EngineCore;
class EngineWorkbook;

class EngineWorksheets final : public Worksheets {
 public:
  explicit EngineWorksheets(std::shared_ptr<EngineWorkbook> workbook)
      : workbook_(std::move(workbook)) {}

  std::int64_t Count() const override;
  std::shared_ptr<Worksheet> Item(std::int64_t index) const override;
  std::shared_ptr<Worksheet> Item(std::string_view name) const override;
  std::shared_ptr<Worksheet> Find(std::string_view name) const override;
  std::shared_ptr<Worksheet> Add() override;
  std::shared_ptr<Worksheet> AddAfter(const std::shared_ptr<Worksheet>& after) override;
  std::shared_ptr<Worksheet> AddBefore(const std::shared_ptr<Worksheet>& before) override;

 private:
  std::shared_ptr<Worksheet> AddAt(std::size_t position);
  std::shared_ptr<EngineWorkbook> workbook_;
};

// A workbook's names: all of them (no scope), or one sheet's own.
class EngineNames final : public Names {
 public:
  EngineNames(std::shared_ptr<EngineWorkbook> workbook, std::optional<SheetId> scope)
      : workbook_(std::move(workbook)), scope_(scope) {}

  std::int64_t Count() const override;
  std::shared_ptr<Name> Item(std::int64_t index) const override;
  std::shared_ptr<Name> Item(std::string_view name) const override;
  std::shared_ptr<Name> Find(std::string_view name) const override;
  std::shared_ptr<Name> Add(std::string_view name, std::string_view refersTo) override;

 private:
  std::shared_ptr<EngineWorkbook> workbook_;
  std::optional<SheetId> scope_;
};

class EngineWorkbooks final : public Workbooks {
 public:
  explicit EngineWorkbooks(std::shared_ptr<EngineCore> core) : core_(std::move(core)) {}

  std::int64_t Count() const override;
  std::shared_ptr<Workbook> Item(std::int64_t index) const override;
  std::shared_ptr<Workbook> Item(std::string_view name) const override;
  std::shared_ptr<Workbook> Add() override;
  std::shared_ptr<Workbook> Open(std::string_view path) override;

 private:
  std::shared_ptr<EngineCore> core_;
};

}  // namespace sumora::excel::engine
