#include "platform/forms/TerminalUiServices.h"

namespace sumora::forms {

MsgBoxResult TerminalUiServices::MsgBox(std::string_view prompt, int style,
                                        std::string_view title) {
  out_ << title << ": " << prompt << '\n';
  int buttons = style & 7;
  return buttons == kYesNo || buttons == kYesNoCancel ? MsgBoxResult::Yes : MsgBoxResult::Ok;
}

}  // namespace sumora::forms
