#pragma once

#include <memory>
#include <string>

#include "platform/excel/Application.h"
#include "platform/excel/engine/EngineCommandBars.h"
#include "platform/excel/engine/EngineCore.h"

namespace sumora::excel::engine {

class EngineApplication final : public Application {
 public:
  EngineApplication(std::shared_ptr<EngineCore> core, std::shared_ptr<EngineCommandBars> bars,
                    std::string version)
      : core_(std::move(core)), bars_(std::move(bars)), version_(std::move(version)) {}

  std::string Version() const override { return version_; }
  std::shared_ptr<excel::Workbooks> Workbooks() override;
  std::shared_ptr<Workbook> ActiveWorkbook() override;
  std::shared_ptr<Worksheet> ActiveSheet() override;
  std::optional<excel::Range> ActiveCell() override;
  std::shared_ptr<excel::Worksheets> Worksheets() override;
  std::shared_ptr<excel::Names> Names() override;
  void Calculate() override;
  void Volatile(bool isVolatile) override;
  int Cursor() const override { return cursor_; }
  void SetCursor(int cursor) override { cursor_ = cursor; }
  std::shared_ptr<excel::CommandBars> CommandBars() override { return bars_; }
  Event<std::shared_ptr<Worksheet>>& SheetActivateEvent() override {
    return core_->SheetActivate();
  }
  Event<std::shared_ptr<Worksheet>>& SheetCalculateEvent() override {
    return core_->SheetCalculate();
  }

 private:
  std::shared_ptr<EngineCore> core_;
  std::shared_ptr<EngineCommandBars> bars_;
  std::string version_;
  int cursor_ = kXlDefault;
};

}  // namespace sumora::excel::engine
