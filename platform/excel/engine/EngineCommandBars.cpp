#include "platform/excel/engine/EngineCommandBars.h"

#include <pugixml.hpp>
#include <sstream>

#include "base/AppError.h"
#include "base/Files.h"
#include "base/Text.h"
#include "platform/excel/XlConstants.h"
#include "platform/excel/engine/HostErrors.h"

namespace sumora::excel::engine {
namespace {

[[noreturn]] void RaiseInvalidCall() {
  RaiseHostError(base::kErrInvalidProcedureCall, kInvalidProcedureCallText);
}

// The bar view handed out by CommandBars.Item.
class EngineCommandBar final : public CommandBar {
 public:
  EngineCommandBar(std::shared_ptr<EngineCommandBars> bars, std::size_t index)
      : bars_(std::move(bars)), index_(index) {}
  std::string Name() const override { return bars_->BarAt(index_).name; }
  std::shared_ptr<CommandBarControls> Controls() override;
  std::shared_ptr<CommandBarControl> FindControl(std::string_view tag) override {
    for (const auto& control : bars_->BarAt(index_).controls) {
      if (control->Data().tag == tag) return control;
    }
    return nullptr;
  }

 private:
  std::shared_ptr<EngineCommandBars> bars_;
  std::size_t index_;
};

class EngineCommandBarControls final : public CommandBarControls {
 public:
  EngineCommandBarControls(std::shared_ptr<EngineCommandBars> bars, std::size_t index)
      : bars_(std::move(bars)), index_(index) {}
  std::int64_t Count() const override {
    return static_cast<std::int64_t>(bars_->BarAt(index_).controls.size());
  }
  std::shared_ptr<CommandBarControl> Item(std::int64_t index) const override {
    if (index < 1 || index > Count()) RaiseInvalidCall();
    return bars_->BarAt(index_).controls[static_cast<std::size_t>(index - 1)];
  }
  std::shared_ptr<CommandBarControl> Add(int type, std::string_view parameter, int before,
                                         bool temporary) override {
    if (type != kMsoControlButton && type != kMsoControlPopup) RaiseInvalidCall();
    if (before < 0 || before > Count() + 1) RaiseInvalidCall();
    EngineCommandBarControl::Properties properties;
    properties.type = type;
    properties.parameter = std::string(parameter);
    properties.temporary = temporary;
    return bars_->AddControl(index_, std::move(properties), before);
  }

 private:
  std::shared_ptr<EngineCommandBars> bars_;
  std::size_t index_;
};

std::shared_ptr<CommandBarControls> EngineCommandBar::Controls() {
  return std::make_shared<EngineCommandBarControls>(bars_, index_);
}

constexpr const char* kDefaultBars[] = {"Worksheet Menu Bar", "Standard", "Formatting", "Tools",
                                        "Cell"};

}  // namespace

const EngineCommandBarControl::Properties& EngineCommandBarControl::Checked() const {
  if (deleted_) RaiseInvalidCall();
  return properties_;
}

EngineCommandBarControl::Properties& EngineCommandBarControl::Change() {
  if (deleted_) RaiseInvalidCall();
  return properties_;
}

void EngineCommandBarControl::Save() const {
  if (auto owner = owner_.lock(); owner && !properties_.temporary) owner->Save();
}

int EngineCommandBarControl::Index() const {
  Checked();
  auto owner = owner_.lock();
  return owner ? owner->IndexOf(*this) : 0;
}

void EngineCommandBarControl::Delete() {
  Checked();
  auto self = shared_from_this();  // the bar lets go of it below
  if (auto owner = owner_.lock()) owner->Remove(*this);
  deleted_ = true;
}

void EngineCommandBarControl::Execute() {
  Checked();
  bool cancelDefault = false;
  click_.Raise(shared_from_this(), cancelDefault);
}

EngineCommandBars::EngineCommandBars(std::filesystem::path file) : file_(std::move(file)) {
  for (const char* name : kDefaultBars) bars_.push_back({name, {}});
}

std::shared_ptr<EngineCommandBars> EngineCommandBars::Create(std::filesystem::path file) {
  std::shared_ptr<EngineCommandBars> bars(new EngineCommandBars(std::move(file)));
  bars->Load();
  return bars;
}

std::shared_ptr<CommandBar> EngineCommandBars::Item(std::string_view name) {
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    if (base::EqualsIgnoreCase(bars_[i].name, name)) {
      return std::make_shared<EngineCommandBar>(shared_from_this(), i);
    }
  }
  RaiseInvalidCall();
}

std::shared_ptr<CommandBarControl> EngineCommandBars::FindControl(std::string_view tag) {
  for (const Bar& bar : bars_) {
    for (const auto& control : bar.controls) {
      if (control->Data().tag == tag) return control;
    }
  }
  return nullptr;
}

std::shared_ptr<EngineCommandBarControl> EngineCommandBars::AddControl(
    std::size_t bar, EngineCommandBarControl::Properties properties, int before) {
  auto control = std::make_shared<EngineCommandBarControl>(weak_from_this(), std::move(properties));
  auto& controls = bars_[bar].controls;
  std::size_t at = before == 0 ? controls.size() : static_cast<std::size_t>(before - 1);
  controls.insert(controls.begin() + static_cast<std::ptrdiff_t>(std::min(at, controls.size())),
                  control);
  if (!control->Data().temporary) Save();
  return control;
}

void EngineCommandBars::Remove(const EngineCommandBarControl& control) {
  for (Bar& bar : bars_) {
    std::erase_if(bar.controls, [&](const auto& held) { return held.get() == &control; });
  }
  Save();
}

int EngineCommandBars::IndexOf(const EngineCommandBarControl& control) const {
  for (const Bar& bar : bars_) {
    for (std::size_t i = 0; i < bar.controls.size(); ++i) {
      if (bar.controls[i].get() == &control) return static_cast<int>(i + 1);
    }
  }
  return 0;
}

void EngineCommandBars::Save() const {
  if (file_.empty()) return;
  pugi::xml_document document;
  auto root = document.append_child("commandBars");
  for (const Bar& bar : bars_) {
    auto barNode = root.append_child("bar");
    barNode.append_attribute("name") = bar.name.c_str();
    for (const auto& control : bar.controls) {
      const auto& data = control->Data();
      if (data.temporary) continue;
      auto node = barNode.append_child("control");
      node.append_attribute("type") = data.type;
      node.append_attribute("caption") = data.caption.c_str();
      node.append_attribute("tag") = data.tag.c_str();
      node.append_attribute("parameter") = data.parameter.c_str();
      node.append_attribute("style") = data.style;
      node.append_attribute("faceId") = data.faceId;
      node.append_attribute("tooltipText") = data.tooltipText.c_str();
      node.append_attribute("onAction") = data.onAction.c_str();
    }
  }
  std::ostringstream out;
  document.save(out);
  try {
    base::WriteFileAtomically(file_, out.str());
  } catch (const base::AppError&) {
    // The menus still work for this run; only their keeping for the next is lost.
  }
}

void EngineCommandBars::Load() {
  if (file_.empty() || !std::filesystem::exists(file_)) return;
  pugi::xml_document document;
  if (!document.load_file(file_.c_str())) return;  // unreadable: start with plain bars
  for (auto barNode : document.child("commandBars").children("bar")) {
    for (Bar& bar : bars_) {
      if (!base::EqualsIgnoreCase(bar.name, barNode.attribute("name").as_string())) continue;
      for (auto node : barNode.children("control")) {
        EngineCommandBarControl::Properties data;
        data.type = node.attribute("type").as_int(kMsoControlButton);
        data.caption = node.attribute("caption").as_string();
        data.tag = node.attribute("tag").as_string();
        data.parameter = node.attribute("parameter").as_string();
        data.style = node.attribute("style").as_int();
        data.faceId = node.attribute("faceId").as_int();
        data.tooltipText = node.attribute("tooltipText").as_string();
        data.onAction = node.attribute("onAction").as_string();
        bar.controls.push_back(
            std::make_shared<EngineCommandBarControl>(weak_from_this(), std::move(data)));
      }
    }
  }
}

}  // namespace sumora::excel::engine
