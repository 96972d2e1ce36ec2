#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/excel/CommandBarControl.h"

namespace sumora::excel {

// A command bar of the host, such as the "Tools" menu.
class CommandBar {
 public:
  virtual ~CommandBar() = default;

  virtual std::string Name() const = 0;
  virtual std::shared_ptr<CommandBarControls> Controls() = 0;
  // The first control whose Tag equals `tag`; nothing when there is none.
  virtual std::shared_ptr<CommandBarControl> FindControl(std::string_view tag) = 0;
};

// The host's command bars, by name ("Worksheet Menu Bar", "Tools", "Cell").
class CommandBars {
 public:
  virtual ~CommandBars() = default;

  virtual std::int64_t Count() const = 0;
  // By name without regard to case; AppError 5 "Invalid procedure call or
  // argument" when there is none.
  virtual std::shared_ptr<CommandBar> Item(std::string_view name) = 0;
  // The first control of any bar whose Tag equals `tag`.
  virtual std::shared_ptr<CommandBarControl> FindControl(std::string_view tag) = 0;
};

}  // namespace sumora::excel
