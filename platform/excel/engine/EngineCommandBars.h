#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/CommandBar.h"

namespace sumora::excel::engine {

class EngineCommandBars;

// A control of a command bar. It belongs to its bars while it lives there;
// once deleted every use raises AppError.
class EngineCommandBarControl final : public CommandBarControl,
                                      public std::enable_shared_from_this<EngineCommandBarControl> {
 public:
  struct Properties {
    int type = 1;
    bool temporary = false;
    std::string caption, tag, parameter, tooltipText, onAction;
    int style = 0;
    int faceId = 0;
  };

  EngineCommandBarControl(std::weak_ptr<EngineCommandBars> owner, Properties properties)
      : owner_(std::move(owner)), properties_(std::move(properties)) {}

  int Type() const override { return Checked().type; }
  int Index() const override;
  bool Temporary() const override { return Checked().temporary; }
  std::string Caption() const override { return Checked().caption; }
  void SetCaption(std::string_view caption) override { Change().caption = caption, Save(); }
  std::string Tag() const override { return Checked().tag; }
  void SetTag(std::string_view tag) override { Change().tag = tag, Save(); }
  std::string Parameter() const override { return Checked().parameter; }
  void SetParameter(std::string_view parameter) override { Change().parameter = parameter, Save(); }
  int Style() const override { return Checked().style; }
  void SetStyle(int style) override { Change().style = style, Save(); }
  int FaceId() const override { return Checked().faceId; }
  void SetFaceId(int faceId) override { Change().faceId = faceId, Save(); }
  std::string TooltipText() const override { return Checked().tooltipText; }
  void SetTooltipText(std::string_view text) override { Change().tooltipText = text, Save(); }
  std::string OnAction() const override { return Checked().onAction; }
  void SetOnAction(std::string_view action) override { Change().onAction = action, Save(); }
  void Delete() override;
  void Execute() override;
  Event<std::shared_ptr<CommandBarControl>, bool&>& ClickEvent() override { return click_; }

  const Properties& Data() const { return properties_; }
  void Detach() { deleted_ = true; }

 private:
  const Properties& Checked() const;
  Properties& Change();
  void Save() const;

  std::weak_ptr<EngineCommandBars> owner_;
  Properties properties_;
  bool deleted_ = false;
  Event<std::shared_ptr<CommandBarControl>, bool&> click_;
};

// The application's command bars. Controls that are not temporary are kept
// in a file (when one is given), so that they are there again at the next
// run, as the host keeps its menus.
class EngineCommandBars final : public CommandBars,
                                public std::enable_shared_from_this<EngineCommandBars> {
 public:
  static std::shared_ptr<EngineCommandBars> Create(std::filesystem::path file);

  std::int64_t Count() const override { return static_cast<std::int64_t>(bars_.size()); }
  std::shared_ptr<CommandBar> Item(std::string_view name) override;
  std::shared_ptr<CommandBarControl> FindControl(std::string_view tag) override;

  // For the bar and control objects.
  struct Bar {
    std::string name;
    std::vector<std::shared_ptr<EngineCommandBarControl>> controls;
  };
  Bar& BarAt(std::size_t index) { return bars_[index]; }
  std::shared_ptr<EngineCommandBarControl> AddControl(
      std::size_t bar, EngineCommandBarControl::Properties properties, int before);
  void Remove(const EngineCommandBarControl& control);
  int IndexOf(const EngineCommandBarControl& control) const;
  void Save() const;

 private:
  explicit EngineCommandBars(std::filesystem::path file);
  void Load();

  std::filesystem::path file_;
  std::vector<Bar> bars_;
};

}  // namespace sumora::excel::engine
