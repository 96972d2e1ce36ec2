#pragma once

#include <ostream>

#include "platform/forms/UiServices.h"

namespace sumora::forms {

// Shows message boxes as lines on a stream ("Title: prompt") and answers Ok;
// for programs without a window.
class TerminalUiServices final : public UiServices {
 public:
  explicit TerminalUiServices(std::ostream& out) : out_(out) {}
  MsgBoxResult MsgBox(std::string_view prompt, int style, std::string_view title) override;

 private:
  std::ostream& out_;
};

}  // namespace sumora::forms
