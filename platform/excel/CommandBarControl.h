#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/excel/Events.h"

namespace sumora::excel {

// A control of a command bar (a menu entry or button). A control that is not
// temporary is kept by the host from one run to the next. A deleted control
// raises AppError on every use.
class CommandBarControl {
 public:
  virtual ~CommandBarControl() = default;

  virtual int Type() const = 0;   // kMsoControlButton, ...
  virtual int Index() const = 0;  // 1-based position in its bar
  virtual bool Temporary() const = 0;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual std::string Tag() const = 0;
  virtual void SetTag(std::string_view tag) = 0;
  virtual std::string Parameter() const = 0;
  virtual void SetParameter(std::string_view parameter) = 0;
  virtual int Style() const = 0;  // kMsoButtonIconAndCaption, ...
  virtual void SetStyle(int style) = 0;
  virtual int FaceId() const = 0;
  virtual void SetFaceId(int faceId) = 0;
  virtual std::string TooltipText() const = 0;
  virtual void SetTooltipText(std::string_view text) = 0;
  virtual std::string OnAction() const = 0;
  virtual void SetOnAction(std::string_view action) = 0;

  virtual void Delete() = 0;
  // Clicks the control as the user does: raises Click.
  virtual void Execute() = 0;

  // Click(control, cancelDefault).
  virtual Event<std::shared_ptr<CommandBarControl>, bool&>& ClickEvent() = 0;
};

// The controls of one command bar, in menu order.
class CommandBarControls {
 public:
  virtual ~CommandBarControls() = default;

  virtual std::int64_t Count() const = 0;
  // By 1-based index; AppError 5 "Invalid procedure call or argument" outside.
  virtual std::shared_ptr<CommandBarControl> Item(std::int64_t index) const = 0;
  // Adds a control of a type (kMsoControlButton or kMsoControlPopup, else
  // AppError 5) before the 1-based position `before` (0: at the end).
  virtual std::shared_ptr<CommandBarControl> Add(int type, std::string_view parameter = {},
                                                 int before = 0, bool temporary = false) = 0;
};

}  // namespace sumora::excel
